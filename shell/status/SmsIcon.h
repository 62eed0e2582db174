#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/CountIcon.h"

namespace panemo {

struct ShellItem;

// "sms": the unread text messages as its badge; a click opens Pellow when
// it is installed, else the system's text messages.
class SmsIcon : public CountIcon {
public:
    SmsIcon(Properties& properties, const ShellItem& item);

protected:
    int count() const override;
    void click() override;
};

}  // namespace panemo

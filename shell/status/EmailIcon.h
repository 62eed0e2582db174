#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/CountIcon.h"

namespace panemo {

struct ShellItem;

// "email": the unread e-mail as its badge; a click opens the mail program.
class EmailIcon : public CountIcon {
public:
    EmailIcon(Properties& properties, const ShellItem& item);

protected:
    int count() const override;
    void click() override;
};

}  // namespace panemo

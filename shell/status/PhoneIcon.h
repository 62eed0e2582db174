#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/CountIcon.h"

namespace panemo {

struct ShellItem;

// "phone": the missed calls as its badge; a click shows the recent calls
// in the contacts program when there are missed ones, else the phone.
class PhoneIcon : public CountIcon {
public:
    PhoneIcon(Properties& properties, const ShellItem& item);

protected:
    int count() const override;
    void click() override;
};

}  // namespace panemo

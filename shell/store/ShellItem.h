#pragma once

#include <cstdint>

#include "framework/foundation/pim/ContactInfo.h"
#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// One thing the home screen can show as an icon: a program, an applet, a
// built-in kind, a contact, a file or a favourite. A value: copies copy
// every field.
struct ShellItem {
    // "link", "setting", "contact", "file", "url", or a built-in program or
    // status kind ("sms", "battery", ...); the icon factory turns it into an
    // icon class.
    WString kind;
    // An applet's lower-case file name, a comma and its index
    // ("cplmain.cpl,17").
    WString key;
    // A program's shortcut file, a file's path, or for a "url" the
    // favourite's name, "|||||" and its address.
    WString path;
    WString title;
    // The program a shortcut starts.
    WString target;
    int32_t number{0};
    ContactInfo contact;
    WString display_name;
};

}  // namespace panemo

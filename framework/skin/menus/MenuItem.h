#pragma once

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

// One row of a soft-key menu level, as the menu's owner describes it.
class MenuItem {
public:
    // A plain row: enabled, no separator, not checked, the menu's row kind.
    MenuItem(WString name, WString text);

    // The command or level name the owner gets back when the row is chosen.
    WString name;
    // The label; empty means the language table's text for name.
    WString text;
    // Free for the owner; the menu never reads it.
    WString data;
    // The skin section of the row; empty means the menu's row kind.
    WString kind;
    // A disabled row loads its section with "Disabled" appended and cannot
    // be chosen.
    bool enabled{true};
    // Show the row's "separator" and "checked" nodes.
    bool separator{false};
    bool checked{false};
};

}  // namespace skin

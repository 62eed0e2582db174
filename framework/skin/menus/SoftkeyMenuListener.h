#pragma once

#include <vector>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/menus/MenuItem.h"

namespace skin {

// The owner of a soft-key menu: it alone knows the commands. The menu asks
// it, level by level, which rows to show for a name:
// - name is the root name (first call), the chosen row's name, or empty
//   when the user cancelled the menu;
// - to show a level the owner appends rows (and may rewrite caption);
// - to run a command it runs it and appends nothing, which closes the menu;
// - returning the same names as the level shown refreshes its rows in place
//   (a toggled check, for example);
// - on cancel the owner may clean up; the menu closes whatever it returns.
class SoftkeyMenuListener {
public:
    virtual ~SoftkeyMenuListener() = default;

    // context is the value the menu was built with, so that one owner can
    // serve several menus.
    virtual void fill_menu(void* context, const WString& name, WString& caption,
                           std::vector<MenuItem>& items) = 0;
};

}  // namespace skin

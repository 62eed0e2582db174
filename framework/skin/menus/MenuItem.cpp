/*
 * Builds a plain row; the other fields keep their defaults.
 */
#include "framework/skin/menus/MenuItem.h"

#include <utility>

namespace skin {

MenuItem::MenuItem(WString row_name, WString row_text)
    : name(std::move(row_name)), text(std::move(row_text)) {}

}  // namespace skin

#pragma once

#include "framework/platform/text/WString.h"
#include "keyboard_settings/MagnivaNamespace.h"

namespace magniva {

// How the keyboard magnifies the keys under the finger. The names are both
// the values of "board_style" in the keyboard's settings file and the menu
// commands that choose a style.
enum class BoardStyle { simple = 0, flat_zoom = 1, glass_zoom = 2, i_zoom = 3 };

// "simple", "flat_zoom", "glass_zoom" or "i_zoom"; "simple" for a value that
// is none of the styles.
WStringView board_style_name(BoardStyle style);

// The style with exactly this name; false for any other text, which leaves
// style untouched.
bool board_style_from_name(WStringView name, BoardStyle& style);

}  // namespace magniva

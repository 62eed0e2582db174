#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

// How a parent places a child on one axis. The skin names the modes with the
// keywords of parse_layout_mode. The _NO_SIZE modes do not count towards the
// parent's measured size.
enum class LayoutMode : int32_t {
    MIN_SIDE = 0,
    BOTH_SIDE = 1,
    MAX_SIDE = 2,
    RATIO = 3,
    CENTER = 4,
    MIN_SIDE_NO_SIZE = 5,
    MAX_SIDE_NO_SIZE = 6,
    BOTH_SIDE_NO_SIZE = 7,
    CENTER_NO_SIZE = 8,
};

// The child's size on the axis in a parent extent; never negative.
int layout_size(LayoutMode mode, int border_min, int preferred, int border_max, int extent);
// The child's offset from the parent's start on the axis.
int layout_position(LayoutMode mode, int border_min, int size, int border_max, int extent);
// What the child adds to the parent's measured size: its size with both
// margins, or 0 for the modes that do not count.
int layout_contribution(LayoutMode mode, int border_min, int size, int border_max);
// Exact, case-sensitive keyword match; out is untouched when false.
bool parse_layout_mode(std::string_view text, LayoutMode& out);
// The same for a skin string; text outside ASCII never matches.
bool parse_layout_mode(WStringView text, LayoutMode& out);

// The ASCII text of a skin keyword; false (out untouched) when a character is
// outside ASCII, since no keyword has one.
bool keyword_text(WStringView text, std::string& out);

}  // namespace skin

/*
 * Implements the one-axis arithmetic a parent uses for each child: layout_size picks the child's
 * extent from its mode, preferred size and margins, layout_position its offset from the parent's
 * start, and layout_contribution what it adds to the parent's measurement. Skin keywords map to
 * modes through a fixed table; the wide overload first narrows the text to ASCII.
 */
#include "framework/skin/tree/LayoutMode.h"

#include <algorithm>
#include <array>

namespace skin {

namespace {

struct ModeName {
    LayoutMode mode;
    std::string_view name;
};

// Covers all nine enumerators; the names are the exact, case-sensitive keywords a skin writes,
// searched in order by parse_layout_mode.
constexpr std::array<ModeName, 9> mode_names{{
    {LayoutMode::MIN_SIDE, "MIN_SIDE"},
    {LayoutMode::BOTH_SIDE, "BOTH_SIDE"},
    {LayoutMode::MAX_SIDE, "MAX_SIDE"},
    {LayoutMode::RATIO, "RATIO"},
    {LayoutMode::CENTER, "CENTER"},
    {LayoutMode::MIN_SIDE_NO_SIZE, "MIN_SIDE_NO_SIZE"},
    {LayoutMode::MAX_SIDE_NO_SIZE, "MAX_SIDE_NO_SIZE"},
    {LayoutMode::BOTH_SIDE_NO_SIZE, "BOTH_SIDE_NO_SIZE"},
    {LayoutMode::CENTER_NO_SIZE, "CENTER_NO_SIZE"},
}};

// Splits the free space evenly after both margins: border_min 10, size 50, border_max 10, extent
// 100 gives (100-10-50-10)/2 = 15, so 25. A child too large for the space gets no negative share
// and starts at border_min.
int centered(int border_min, int size, int border_max, int extent) {
    // Integer division truncates toward zero, which is the rounding wanted.
    return border_min + std::max(0, (extent - border_min - size - border_max) / 2);
}

}  // namespace

int layout_size(LayoutMode mode, int border_min, int preferred, int border_max, int extent) {
    int size = 0;
    switch (mode) {
        case LayoutMode::MIN_SIDE:
            // Only the near margin is subtracted: preferred 80, border_min 30, extent 100 gives
            // min(80, 70) = 70.
            size = std::min(preferred, extent - border_min);
            break;
        case LayoutMode::BOTH_SIDE:
        case LayoutMode::BOTH_SIDE_NO_SIZE:
            // Fills the space between both margins whatever the preferred size.
            size = extent - border_min - border_max;
            break;
        case LayoutMode::MAX_SIDE:
            size = std::min(preferred, extent - border_max);
            break;
        case LayoutMode::MIN_SIDE_NO_SIZE:
        case LayoutMode::MAX_SIDE_NO_SIZE:
        case LayoutMode::CENTER_NO_SIZE:
            // These take the preferred size unclamped, so the child may run past the parent's
            // extent.
            size = preferred;
            break;
        default:  // RATIO, CENTER and values outside the table
            size = std::min(preferred, extent - border_min - border_max);
            break;
    }
    // Margins wider than the extent would give a negative size; it becomes 0.
    return std::max(0, size);
}

int layout_position(LayoutMode mode, int border_min, int size, int border_max, int extent) {
    switch (mode) {
        case LayoutMode::MAX_SIDE:
        case LayoutMode::MAX_SIDE_NO_SIZE:
            // Ends the child border_max short of the far edge: extent 100, size 40, border_max 10
            // gives 50; a child wider than the space is pinned at 0.
            return std::max(0, extent - size - border_max);
        case LayoutMode::CENTER:
        case LayoutMode::CENTER_NO_SIZE:
            return centered(border_min, size, border_max, extent);
        default:
            // MIN_SIDE, BOTH_SIDE, RATIO and their remaining variants all start at the near
            // margin.
            return border_min;
    }
}

int layout_contribution(LayoutMode mode, int border_min, int size, int border_max) {
    switch (mode) {
        case LayoutMode::MIN_SIDE_NO_SIZE:
        case LayoutMode::MAX_SIDE_NO_SIZE:
        case LayoutMode::BOTH_SIDE_NO_SIZE:
        case LayoutMode::CENTER_NO_SIZE:
            // The child is left out of the parent's measured size, so it can overlap siblings
            // without growing the parent.
            return 0;
        default:
            return border_min + size + border_max;
    }
}

bool parse_layout_mode(std::string_view text, LayoutMode& out) {
    for (const ModeName& row : mode_names) {
        if (row.name == text) {
            out = row.mode;
            return true;
        }
    }
    return false;
}

bool keyword_text(WStringView text, std::string& out) {
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t unit : text) {
        // Any non-ASCII unit rejects the whole text, leaving out untouched.
        if (unit >= 0x80) {
            return false;
        }
        narrow.push_back(static_cast<char>(unit));
    }
    out = std::move(narrow);
    return true;
}

bool parse_layout_mode(WStringView text, LayoutMode& out) {
    std::string narrow;
    // The narrow table lookup runs only when the text is all ASCII, so non-ASCII skin strings
    // never match.
    return keyword_text(text, narrow) && parse_layout_mode(std::string_view(narrow), out);
}

}  // namespace skin

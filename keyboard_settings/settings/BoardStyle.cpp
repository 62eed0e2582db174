/*
 * Maps each BoardStyle to its name through one table that both functions search in order; names
 * are matched exactly, so "Simple" is not a style.
 */
#include "keyboard_settings/settings/BoardStyle.h"

namespace magniva {

namespace {

struct StyleName {
    BoardStyle style;
    WStringView name;
};

constexpr StyleName kStyleNames[] = {
    {BoardStyle::simple, u"simple"},
    {BoardStyle::flat_zoom, u"flat_zoom"},
    {BoardStyle::glass_zoom, u"glass_zoom"},
    {BoardStyle::i_zoom, u"i_zoom"},
};

}  // namespace

WStringView board_style_name(BoardStyle style) {
    for (const StyleName& row : kStyleNames) {
        if (row.style == style) {
            return row.name;
        }
    }
    // A value outside the enum's four styles falls back to the first row's name, "simple".
    return kStyleNames[0].name;
}

bool board_style_from_name(WStringView name, BoardStyle& style) {
    for (const StyleName& row : kStyleNames) {
        if (row.name == name) {
            style = row.style;
            return true;
        }
    }
    return false;
}

}  // namespace magniva

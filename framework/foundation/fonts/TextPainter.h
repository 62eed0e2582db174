#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/foundation/core/Size.h"
#include "framework/foundation/fonts/TextAlign.h"
#include "framework/platform/text/WString.h"

namespace platform {
class Surface;
}

namespace foundation {

class FontRep;
struct Glyph;

// Paints one line of text in one font onto an RGB565 surface, the way the
// phone draws a single line: aligned in a rectangle, cut at its edges or
// shortened with an ellipsis, glyphs antialiased and blended onto the pixels
// already there.
class TextPainter {
public:
    // colour is 0x00BBGGRR, red in the low byte, as the phone passes colours.
    TextPainter(FontRep& rep, uint32_t colour);

    // Paints the text in the rectangle (0, 0) .. area of the surface; nothing
    // outside that rectangle (or the surface) changes.
    void paint(platform::Surface& surface, Size area, WStringView text, HAlign halign,
               VAlign valign, TextEllipsis ellipsis,
               TextDirection direction = TextDirection::left_to_right);

    // A line cut to fit with its ellipsis: the first `kept` code units of
    // the line, then the mark; width is the whole of both.
    struct Shortened {
        size_t kept{0};
        WStringView mark;
        int width{0};
    };

    // Where to cut the line so that it and the ellipsis fit in max_width.
    // The ellipsis is the face's U+2026, or three full stops when the face
    // has no such glyph. Nothing is copied: lines are painted every frame.
    Shortened shorten(WStringView line, int max_width);
    int width_of(WStringView line);

private:
    struct Area {
        int right;
        int bottom;
    };

    int paint_run(platform::Surface& surface, Area area, WStringView run, int pen, int baseline,
                  int last_pen);
    // The width of a text of plain characters only (is_plain_character),
    // else -1.
    int plain_width(WStringView line);
    void paint_laid_out(platform::Surface& surface, Area bounds, Size area, WStringView text,
                        HAlign halign, VAlign valign, TextEllipsis ellipsis,
                        TextDirection direction);
    WStringView ellipsis_mark();
    void paint_glyph(platform::Surface& surface, Area area, const Glyph& glyph, int x, int y) const;
    void paint_bar(platform::Surface& surface, Area area, int x, int y, int width,
                   int height) const;

    FontRep& rep_;
    uint16_t colour_{0};
};

// The line's start in its rectangle for a line of the given extent, as the
// phone aligns a single line: centring halves the difference, truncated.
int aligned_x(HAlign halign, int area_width, int line_width);
int aligned_y(VAlign valign, int area_height, int line_height);

}  // namespace foundation

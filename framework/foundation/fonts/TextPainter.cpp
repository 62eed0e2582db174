/*
 * Paints one line of text in one font onto RGB565 pixels, by one of two paths. Left-to-right text
 * in which every character is plain is measured, shortened and drawn code point by code point from
 * the font's own glyph cache. Any other text, and any right-to-left direction, is laid out in the
 * shared scratch TextLine and drawn from its placed glyphs. Both paths align the line with
 * aligned_x and aligned_y, put the baseline one ascent below the aligned top, stop drawing once
 * the pen passes the right edge plus a line height, and clip glyphs and underline to the smaller
 * of the area and the surface.
 */
#include "framework/foundation/fonts/TextPainter.h"

#include <algorithm>

#include "framework/foundation/fonts/CodePoints.h"
#include "framework/foundation/fonts/FontRep.h"
#include "framework/foundation/fonts/PlainText.h"
#include "framework/foundation/fonts/TextLine.h"
#include "framework/foundation/pixel_ops/Rgb565.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

namespace {

constexpr char32_t kEllipsis = 0x2026;

// d + (s - d) x coverage / 255 in each channel, on packed pixels: red and
// blue move together in one word, green in another.
inline uint16_t blend(uint16_t destination, uint16_t source, unsigned coverage) {
    // Maps coverage 0 .. 255 onto 0 .. 32 so that full coverage gives exactly 32: 255 gives (255 +
    // 1) >> 3 = 32, 128 gives 129 >> 3 = 16, and 0 gives 0.
    const uint32_t a = (coverage + (coverage >> 7)) >> 3;  // 0 .. 32
    // Green goes to the high half and red and blue stay in the low half, each with enough zero
    // bits above it that a product of up to 32 never spills into the next field.
    const uint32_t d = (destination | (static_cast<uint32_t>(destination) << 16)) & 0x07E0F81F;
    const uint32_t s = (source | (static_cast<uint32_t>(source) << 16)) & 0x07E0F81F;
    const uint32_t mixed = ((d * (32 - a) + s * a) >> 5) & 0x07E0F81F;
    // Folds the green half back down onto red and blue.
    return static_cast<uint16_t>(mixed | (mixed >> 16));
}

}  // namespace

int aligned_x(HAlign halign, int area_width, int line_width) {
    switch (halign) {
        case HAlign::center:
            // C++ division truncates toward zero: a 35-wide line in 100 starts at 32, and a
            // 121-wide line starts at -10, so both sides are cut.
            return (area_width - line_width) / 2;
        case HAlign::right:
            return area_width - line_width;
        default:
            return 0;
    }
}

int aligned_y(VAlign valign, int area_height, int line_height) {
    switch (valign) {
        case VAlign::vcenter:
            return (area_height - line_height) / 2;
        case VAlign::bottom:
            return area_height - line_height;
        default:
            return 0;
    }
}

TextPainter::TextPainter(FontRep& rep, uint32_t colour)
    : rep_(rep), colour_(rgb565(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF)) {}

void TextPainter::paint(platform::Surface& surface, Size area, WStringView text, HAlign halign,
                        VAlign valign, TextEllipsis ellipsis, TextDirection direction) {
    // Wider or taller areas than the surface are clipped here, so the painting code below never
    // writes past the surface.
    const Area bounds{std::min(area.width, surface.width), std::min(area.height, surface.height)};
    if (!rep_.has_face() || bounds.right <= 0 || bounds.bottom <= 0) {
        return;
    }
    // A right-to-left direction skips the plain path, and so does any character that plain_width
    // rejects with -1.
    int width = direction == TextDirection::left_to_right ? plain_width(text) : -1;
    if (width < 0) {
        paint_laid_out(surface, bounds, area, text, halign, valign, ellipsis, direction);
        return;
    }
    WStringView kept = text;
    WStringView mark;
    // Shortening happens only when asked for. Without it, a too-wide line is simply cut at the
    // area's edge by clipping.
    if (ellipsis == TextEllipsis::end && width > area.width) {
        const Shortened shortened = shorten(text, area.width);
        kept = text.substr(0, shortened.kept);
        mark = shortened.mark;
        width = shortened.width;
    }
    const int x = aligned_x(halign, area.width, width);
    // aligned_y places the top of the line box, so the font's ascent is added to reach the
    // baseline.
    const int baseline = aligned_y(valign, area.height, rep_.height()) + rep_.ascent();
    // Glyphs may reach left of their pen position (slants, combining marks),
    // but not by a whole line height.
    const int last_pen = bounds.right + rep_.height();
    const int pen = paint_run(surface, bounds, kept, x, baseline, last_pen);
    // The mark is drawn from wherever the kept text left the pen. It is empty when nothing was
    // shortened.
    paint_run(surface, bounds, mark, pen, baseline, last_pen);
    if (rep_.desc().underline) {
        paint_bar(surface, bounds, x, baseline + rep_.underline_offset(), width,
                  rep_.underline_thickness());
    }
}

// Paints the glyphs of run from pen on while they can still reach the area;
// the pen position after them.
int TextPainter::paint_run(platform::Surface& surface, Area area, WStringView run, int pen,
                           int baseline, int last_pen) {
    // The pen check comes before each glyph, so the first glyph whose pen passes last_pen and
    // every glyph after it are skipped.
    for (size_t i = 0; i < run.size() && pen <= last_pen;) {
        const Glyph& glyph = rep_.glyphs().rendered(next_code_point(run, i));
        paint_glyph(surface, area, glyph, pen + glyph.left, baseline - glyph.top);
        pen += glyph.advance;
    }
    return pen;
}

WStringView TextPainter::ellipsis_mark() {
    return rep_.glyphs().has_cached(kEllipsis) ? u"\u2026" : u"...";
}

// A text with characters from other faces, shaped runs or right-to-left
// runs is drawn from its laid-out line; an ellipsis keeps whole clusters.
void TextPainter::paint_laid_out(platform::Surface& surface, Area bounds, Size area,
                                 WStringView text, HAlign halign, VAlign valign,
                                 TextEllipsis ellipsis, TextDirection direction) {
    TextLine& line = scratch_text_line();
    line.lay_out(rep_, text, direction);
    // line.width() includes every glyph, so this compares the whole laid-out line with the area.
    if (ellipsis == TextEllipsis::end && line.width() > area.width) {
        const WStringView mark = ellipsis_mark();
        const int mark_width = width_of(mark);
        // Leaves room for the mark and keeps only whole clusters, so no base is parted from its
        // marks.
        const size_t keep = line.fitting_units(area.width - mark_width);
        // Kept for the next line, so that drawing allocates nothing once
        // lines of this length were drawn.
        static auto* shortened = [] {
            auto* made = new WString;
            made->reserve(256);
            return made;
        }();
        shortened->assign(text.substr(0, keep));
        shortened->append(mark);
        // The shortened text is laid out again as a whole, so the mark is placed and ordered
        // together with the kept clusters.
        line.lay_out(rep_, *shortened, direction);
    }
    const int x = aligned_x(halign, area.width, line.width());
    const int baseline = aligned_y(valign, area.height, rep_.height()) + rep_.ascent();
    const int last_pen = bounds.right + rep_.height();
    for (const LineGlyph& placed : line.glyphs()) {
        // Glyphs come left to right, so the first one whose origin passes last_pen ends the loop.
        if (x + placed.x > last_pen) {
            break;
        }
        const Glyph& glyph = rendered_glyph(placed);
        paint_glyph(surface, bounds, glyph, x + placed.x + glyph.left,
                    baseline - placed.rise - glyph.top);
    }
    if (rep_.desc().underline) {
        paint_bar(surface, bounds, x, baseline + rep_.underline_offset(), line.width(),
                  rep_.underline_thickness());
    }
}

int TextPainter::plain_width(WStringView line) {
    GlyphCache& glyphs = rep_.glyphs();
    int width = 0;
    for (size_t i = 0; i < line.size();) {
        const char32_t code_point = next_code_point(line, i);
        const int advance = plain_advance(glyphs, code_point);
        // One character that is not plain sends the whole text to the laid-out path.
        if (advance < 0) {
            return -1;
        }
        width += advance;
    }
    return width;
}

TextPainter::Shortened TextPainter::shorten(WStringView line, int max_width) {
    const WStringView mark = ellipsis_mark();
    const int mark_width = width_of(mark);
    int width = 0;
    size_t keep = 0;
    for (size_t i = 0; i < line.size();) {
        const int advance = rep_.glyphs().advance(next_code_point(line, i));
        // Each code point is kept only if it and the mark still fit. With advances of 5, a mark of
        // 9 and a max_width of 30, four are kept, for a width of 29. When none fits, kept is 0 and
        // the width is the mark's alone, which may be wider than max_width.
        if (width + advance + mark_width > max_width) {
            break;
        }
        width += advance;
        // i has already moved past the code point, so kept counts code units and never splits a
        // surrogate pair.
        keep = i;
    }
    return {keep, mark, width + mark_width};
}

int TextPainter::width_of(WStringView line) {
    int width = 0;
    for (size_t i = 0; i < line.size();) {
        width += rep_.glyphs().advance(next_code_point(line, i));
    }
    return width;
}

void TextPainter::paint_glyph(platform::Surface& surface, Area area, const Glyph& glyph, int x,
                              int y) const {
    // Columns and rows are clipped to the area and to zero, so a glyph at a negative x or y only
    // loses its cut-off part.
    const int first_column = std::max(0, -x);
    const int end_column = std::min(glyph.width, area.right - x);
    const int first_row = std::max(0, -y);
    const int end_row = std::min(glyph.rows, area.bottom - y);
    for (int row = first_row; row < end_row; ++row) {
        const size_t offset = static_cast<size_t>(row) * glyph.width;
        const uint8_t* coverage = glyph.coverage.data() + offset;
        uint16_t* pixels = surface.row(y + row) + x;
        if (!glyph.colour.empty()) {
            // A colour glyph brings its own pixels.
            const uint16_t* own = glyph.colour.data() + offset;
            for (int column = first_column; column < end_column; ++column) {
                const unsigned a = coverage[column];
                // A colour glyph's coverage acts as its alpha over its own pixels, not over the
                // painter's colour.
                pixels[column] = a == 255 ? own[column] : blend(pixels[column], own[column], a);
            }
            continue;
        }
        for (int column = first_column; column < end_column; ++column) {
            const unsigned a = coverage[column];
            if (a == 255) {
                pixels[column] = colour_;
            } else if (a != 0) {
                pixels[column] = blend(pixels[column], colour_, a);
            }
        }
    }
}

void TextPainter::paint_bar(platform::Surface& surface, Area area, int x, int y, int width,
                            int height) const {
    const int left = std::max(0, x);
    const int right = std::min(area.right, x + width);
    const int top = std::max(0, y);
    const int bottom = std::min(area.bottom, y + height);
    for (int row = top; row < bottom; ++row) {
        // std::max stops the fill range from running backwards when the bar lies wholly left of
        // the area or starts past its right edge.
        std::fill(surface.row(row) + left, surface.row(row) + std::max(left, right), colour_);
    }
}

}  // namespace foundation

/*
 * Draws a string in one font and colour inside the node and keeps its measured lines between
 * draws. Each setter returns early when nothing changes. A new text or font drops the lines and
 * then asks for a layout with grow, or only for a redraw without it. make_lines measures the whole
 * text with per-unit widths and, when wrapping, breaks it at the node's width at that moment.
 * follow_width drops wrapped lines made for another width, so measure_height and draw_content call
 * it before make_lines.
 */
#include "framework/skin/elements/Text.h"

#include <algorithm>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/ClipScope.h"
#include "framework/foundation/fonts/TextScratch.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"

namespace skin {

namespace {

constexpr WChar kEllipsis[] = u"\u2026";

HAlign read_halign(const Properties& properties, SkinRecord record) {
    HorizontalAlignment value = HorizontalAlignment::CENTER;
    parse_horizontal_alignment(properties.get_string(record, Text::Keys::halign, WString()), value);
    return static_cast<HAlign>(value);
}

VAlign read_valign(const Properties& properties, SkinRecord record) {
    VerticalAlignment value = VerticalAlignment::VCENTER;
    parse_vertical_alignment(properties.get_string(record, Text::Keys::valign, WString()), value);
    return static_cast<VAlign>(value);
}

// Any nonzero integer counts as set, and a missing key reads as 0.
bool read_flag(const Properties& properties, SkinRecord record, const SkinKey& key) {
    return properties.get_int(record, key, 0) != 0;
}

}  // namespace

Text::Text() : font(default_font()) {}

Font Text::default_font() {
    if (const Application* app = Application::instance()) {
        return app->default_font();
    }
    return get_font(FontDesc(u"Tahoma", 10, 1));
}

void Text::set_text(const WString& new_text) {
    if (new_text == text) {
        return;
    }
    text = new_text;
    text_changed();
}

// The text is compared before copying, so a piece equal to the current text causes no redraw.
void Text::set_text_piece(WStringView piece) {
    if (piece == text) {
        return;
    }
    text.assign(piece.data(), piece.size());
    text_changed();
}

void Text::set_font(const Font& new_font) {
    if (new_font == font) {
        return;
    }
    font = new_font;
    text_changed();
}

void Text::set_color(Color new_color) {
    if (new_color == color) {
        return;
    }
    color = new_color;
    make_dirty();
}

void Text::text_changed() {
    discard_lines();
    if (grow) {
        invalidate_layout();
    } else {
        make_dirty();
    }
}

// The text changes only when the id matches, but the call is always passed on to Node's version as
// well.
void Text::set_text_by_id(const WString& wanted, const WString& new_text) {
    if (wanted == id) {
        set_text(new_text);
    }
    Node::set_text_by_id(wanted, new_text);
}

void Text::load(Properties& properties, SkinRecord record) {
    Node::load(properties, record);
    // Whatever the skin gives is looked up in the language table before it is shown.
    text = properties.translate(properties.get_string(record, Keys::text, WString()));
    font = properties.get_font(record, Keys::font, default_font());
    grow = read_flag(properties, record, Keys::grow);
    grow_min = read_flag(properties, record, Keys::grow_min);
    wrap = read_flag(properties, record, Keys::wrap);
    ellipsis = read_flag(properties, record, Keys::ellipsis);
    color = properties.get_color(record, Keys::color, Color{0, 0, 0, 255});
    halign = read_halign(properties, record);
    valign = read_valign(properties, record);
    // The lines are dropped after a reload, so lines measured for the old text or font are not
    // reused.
    discard_lines();
}

void Text::set_direction(TextDirection new_direction) {
    if (direction != new_direction) {
        direction = new_direction;
        make_dirty();
    }
}

void Text::discard_lines() {
    lines.clear();
    // A negative width marks the lines as stale for make_lines.
    extent = Size{-1, -1};
    overhang = 0;
}

void Text::follow_width() {
    // An unwrapped text does not depend on the node's width, so only wrapped text is checked.
    if (wrap && width != wrap_width) {
        discard_lines();
        wrap_width = width;
    }
}

void Text::make_lines() {
    // word_wrap always ends with one line, and the single-line case assigns one, so lines is never
    // empty once made, even for an empty text.
    if (!lines.empty() && extent.width >= 0) {
        return;
    }
    // The per-unit widths are used at once by word_wrap, before anything else can fill this vector
    // again.
    std::vector<int>& widths = text_scratch_extents();
    widths.clear();
    extent = font.measure(text, -1, &widths);
    if (wrap) {
        word_wrap(text, width, widths, 0, lines);
        wrap_width = width;
    } else {
        lines.assign(1, LineRange{0, static_cast<int32_t>(text.size())});
    }
    // Overhang is only measured for unwrapped text that asks for it; otherwise it stays 0.
    overhang = draws_overhang && !wrap ? font.ink_overhang(text) : 0;
}

void Text::measure_width(Range& range) {
    Node::measure_width(range);
    if (!grow) {
        return;
    }
    make_lines();
    // The one-line width is used even when wrap is set, so a growing wrapped text asks for room
    // for its whole text on one line.
    range.preferred = std::max(range.preferred, extent.width);
    if (grow_min) {
        range.minimum = std::max(range.minimum, extent.width);
    }
}

void Text::measure_height(Range& range) {
    Node::measure_height(range);
    // The width is always placed before the height is measured, so wrapped
    // lines made for an earlier width are made again here.
    follow_width();
    if (!grow) {
        return;
    }
    make_lines();
    // Example: 3 lines of a font 14 pixels high need 42.
    const int needed = static_cast<int>(lines.size()) * extent.height;
    range.preferred = std::max(range.preferred, needed);
    if (grow_min) {
        range.minimum = std::max(range.minimum, needed);
    }
}

void Text::draw_content(const Canvas& canvas, Point origin) {
    follow_width();
    make_lines();
    // A left-aligned line that fits stays where it is in a wider rectangle,
    // which lets its last glyph's slant show.
    const int reach = width + (halign == HAlign::left && extent.width <= width ? overhang : 0);
    Canvas clipped = canvas;
    const ClipScope clip(clipped, origin, Size{reach, height});
    draw_lines(clipped, origin, reach);
}

namespace {

// Red goes in the low byte, green next and blue third, and alpha is dropped: Color{255, 0, 0, 255}
// gives 0x0000FF.
uint32_t packed_colour(Color color) {
    return uint32_t{color.r} | uint32_t{color.g} << 8 | uint32_t{color.b} << 16;
}

}  // namespace

uint32_t Text::colour_value() const {
    return packed_colour(color);
}

void draw_bottom_ellipsis(const Canvas& canvas, const Font& font, Color colour, Point origin,
                          Size size, HAlign halign) {
    // The ellipsis is drawn at the bottom of the given rectangle and is not ellipsised itself.
    font.draw_text(canvas, packed_colour(colour), kEllipsis, origin, size, halign, VAlign::bottom,
                   TextEllipsis::none);
}

// The lines from the top down as far as the rectangle reaches. A wrapped,
// ellipsised text stops before the first line that does not fit completely
// and shows one ellipsis at the bottom of the rectangle instead.
void Text::draw_lines(const Canvas& canvas, Point origin, int line_width) const {
    const int line_height = extent.height;
    const int total = static_cast<int>(lines.size()) * line_height;
    const int bottom = origin.y + height;
    int y = origin.y;
    if (valign == VAlign::vcenter) {
        // Centring is clamped at 0, so a text taller than the node starts at its top.
        y += std::max(0, (height - total) / 2);
    } else if (valign == VAlign::bottom) {
        // Bottom alignment is not clamped: with a height of 30 and 42 needed, drawing starts 12
        // above the node and the clip cuts off the top.
        y += height - total;
    }
    const uint32_t colour = colour_value();
    const TextEllipsis line_end = ellipsis ? TextEllipsis::end : TextEllipsis::none;
    const WStringView all(text);
    for (const LineRange& line : lines) {
        if (y >= bottom) {
            return;
        }
        if (wrap && ellipsis && y + line_height > bottom) {
            draw_bottom_ellipsis(canvas, font, color, origin, Size{width, height}, halign);
            return;
        }
        const auto start = static_cast<size_t>(line.start);
        const auto length = static_cast<size_t>(line.length);
        // Each line is drawn top-aligned in its own band, one line high.
        font.draw_text(canvas, colour, all.substr(start, length), Point{origin.x, y},
                       Size{line_width, line_height}, halign, VAlign::top, line_end, direction);
        y += line_height;
    }
}

}  // namespace skin

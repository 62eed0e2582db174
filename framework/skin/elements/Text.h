#pragma once

#include <vector>

#include "framework/foundation/core/Size.h"
#include "framework/foundation/fonts/Font.h"
#include "framework/foundation/fonts/TextAlign.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/WordWrap.h"
#include "framework/skin/tree/Color.h"
#include "framework/skin/tree/Node.h"

namespace skin {

// A string in one font and colour inside the node's rectangle: on one line or
// wrapped at word boundaries, aligned both ways, optionally ended with an
// ellipsis where it does not fit, and optionally growing the node to the
// text's size. The skin's "text" is a key of the language table.
class Text : public Node {
public:
    // The skin keys load reads beyond the node's.
    struct Keys {
        static constexpr SkinKey text{u"text", SkinValueType::string};
        static constexpr SkinKey font{u"font", SkinValueType::font};
        static constexpr SkinKey grow{u"grow", SkinValueType::integer};
        static constexpr SkinKey grow_min{u"grow_min", SkinValueType::integer};
        static constexpr SkinKey wrap{u"wrap", SkinValueType::integer};
        static constexpr SkinKey ellipsis{u"ellipsis", SkinValueType::integer};
        static constexpr SkinKey color{u"color", SkinValueType::color};
        static constexpr SkinKey halign{u"halign", SkinValueType::string,
                                        SkinKeyword::horizontal_alignment};
        static constexpr SkinKey valign{u"valign", SkinValueType::string,
                                        SkinKeyword::vertical_alignment};
        static constexpr std::array all{text,     font,  grow,   grow_min, wrap,
                                        ellipsis, color, halign, valign};
    };

    Text();

    // Operations kinds may override, after those of Node.

    // A different text drops the measured lines; with grow the layout is
    // redone, otherwise the node is only drawn again.
    virtual void set_text(const WString& new_text);
    // The same for a piece of another text, copied into the text's own room
    // (a rich text's fragment takes a word of its run).
    void set_text_piece(WStringView piece);
    virtual void set_color(Color new_color);
    virtual void set_font(const Font& new_font);
    // The base direction the lines are read in; another one draws the node
    // again.
    void set_direction(TextDirection new_direction);

    void set_text_by_id(const WString& wanted, const WString& new_text) override;
    void load(Properties& properties, SkinRecord record) override;
    void measure_width(Range& range) override;
    void measure_height(Range& range) override;
    void draw_content(const Canvas& canvas, Point origin) override;

    // Measures the text and breaks it into lines unless that is done already;
    // wrapped lines follow the node's width at the time.
    void make_lines();

    // The font a text has before its skin gives one: the application's, or
    // the same description without an application.
    static Font default_font();

    WString text;
    std::vector<LineRange> lines;
    // The whole text on one line; the height is the line height. -1 = stale.
    Size extent{-1, -1};
    // The node width the wrapped lines were made for.
    int wrap_width{0};
    // With draws_overhang, how far the line's ink reaches right of its
    // extent (measured with the lines).
    int overhang{0};
    Font font;
    Color color{0, 0, 0, 255};
    HAlign halign{HAlign::center};
    VAlign valign{VAlign::vcenter};
    bool grow{false};
    bool grow_min{false};
    bool wrap{false};
    bool ellipsis{false};
    // A left-aligned line that fits may draw the ink its last glyph leans
    // past the node's right edge (an italic slant) instead of cutting it off:
    // for a node exactly as wide as its text's advances, such as a rich
    // text's fragment, whose neighbours and whose rich text bound it.
    bool draws_overhang{false};
    // Right to left for a word of a right-to-left sentence drawn on its
    // own: the punctuation at its ends then stands where the sentence puts
    // it.
    TextDirection direction{TextDirection::left_to_right};

protected:
    // Lines and extent are measured again when next needed.
    void discard_lines();

private:
    // A wrapped text whose lines were made for another width drops them.
    void follow_width();
    void text_changed();
    // Each line in a rectangle line_width wide from origin.
    void draw_lines(const Canvas& canvas, Point origin, int line_width) const;
    uint32_t colour_value() const;
};

// What a wrapped text cut by its rectangle shows in place of the lines that
// do not fit: one ellipsis at the bottom of the rectangle (origin, size),
// aligned across as given. Rich texts end the same way.
void draw_bottom_ellipsis(const Canvas& canvas, const Font& font, Color colour, Point origin,
                          Size size, HAlign halign);

}  // namespace skin

/*
 * Tests the Text skin element: loading its keys from a built skin file, when a change of text asks
 * for a redraw or a new layout, how grow and grow_min set its size ranges, how wrapping breaks
 * lines by width and by cluster, how a wrapped text with ellipsis draws, and that justify draws as
 * left does. Tests either place a Text, make its lines and read lines, extent and ranges, or draw
 * it and compare pixels. render, rows and has_ink turn a drawing into rows of 16-bit pixels that
 * can be compared. TextScreen lets a Form load its children from the skin section "Screen".
 */
#include "framework/skin/elements/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/fonts/FallbackList.h"
#include "framework/foundation/fonts/FontRep.h"
#include "framework/foundation/fonts/TextLine.h"
#include "framework/platform/display/Surface.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/Form.h"
#include "tests/framework/skin/SkinBuilder.h"
#include "tests/support/TempDevice.h"

namespace skin {

namespace {

constexpr uint16_t kWhite = 0xFFDF;  // without the solid bit, so text shows

// Fonts log as they are made: a device of their own keeps that out of the
// user's.
class TextTest : public ::testing::Test {
protected:
    TempDevice device;
};

// The text's pixels drawn at the origin of a white surface of its size.
std::vector<uint16_t> render(Text& text, Size size) {
    // place comes before draw so the text is laid out in the box it is drawn in; the white fill is
    // why has_ink can count any pixel other than kWhite as ink.
    text.place(size.width, size.height);
    RenderSurface surface(size);
    fill_rect(surface, {0, 0}, size, 255, 255, 255, 255);
    text.draw(surface);
    std::vector<uint16_t> pixels;
    const platform::Surface& pixels_of = *surface.surface();
    // Copies size.width pixels from each row, so the result holds width * height pixels in row
    // order, the layout rows() indexes into.
    for (int y = 0; y < size.height; ++y) {
        pixels.insert(pixels.end(), pixels_of.row(y), pixels_of.row(y) + size.width);
    }
    return pixels;
}

// Rows first .. last - 1 of a picture of the given width.
std::vector<uint16_t> rows(const std::vector<uint16_t>& pixels, int width, int first, int last) {
    // Example: width 90, first 0 and last 2 * h give pixels 0 to 180 * h - 1.
    return {pixels.begin() + first * width, pixels.begin() + last * width};
}

bool has_ink(const std::vector<uint16_t>& pixels) {
    return std::any_of(pixels.begin(), pixels.end(), [](uint16_t p) { return p != kWhite; });
}

class TextScreen : public Form {
public:
    using Form::Form;
    void reload_skin(Properties& properties) override { load_from_skin(properties, u"Screen"); }
};

}  // namespace

TEST_F(TextTest, LoadsItsKeysWithTranslatedTextAndKeywordDefaults) {
    SkinBuilder skin;
    // The nodes refer to these strings by index: type 0 is "text", text 1 names the entry
    // "greeting", halign 2 is "RIGHT", valign 3 is "sideways" and id 4 is "plain".
    skin.string_values = {u"text", u"greeting", u"RIGHT", u"sideways", u"plain"};
    skin.font_descriptions = {u"12 0 0 0 Tahoma"};
    SkinNode full;
    full.strings = {{u"type", 0}, {u"text", 1}, {u"halign", 2}, {u"valign", 3}};
    full.fonts = {{u"font", 0}};
    full.ints = {{u"grow", 1}, {u"grow_min", 0}, {u"wrap", 2}, {u"ellipsis", 1}};
    full.colors = {{u"color", {10, 20, 30}}};
    SkinNode bare;
    bare.strings = {{u"type", 0}, {u"id", 4}};
    SkinNode root;
    root.children = {full, bare};
    skin.sections = {{u"Screen", root}};
    device.write_file("Skins/Test.skin", skin.build());
    Properties properties;
    ASSERT_TRUE(properties.load_skin(u"\\Skins\\Test.skin", ScreenInfo{}));
    // The text key names a properties entry, so setting "greeting" after the skin loads is what
    // makes the loaded text read "Hello".
    properties.entries[u"greeting"] = u"Hello";
    BuiltinKinds kinds;

    TextScreen screen(properties);
    ASSERT_TRUE(screen.load_from_skin(properties, u"Screen"));
    ASSERT_EQ(screen.children.size(), 2u);
    auto* loaded = dynamic_cast<Text*>(screen.children[0].get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->text, u"Hello");
    EXPECT_EQ(loaded->font.desc(), FontDesc(u"Tahoma", 12, 1));
    EXPECT_TRUE(loaded->grow);
    EXPECT_FALSE(loaded->grow_min);
    EXPECT_TRUE(loaded->wrap);
    EXPECT_TRUE(loaded->ellipsis);
    EXPECT_EQ(loaded->color, (Color{10, 20, 30, 255}));
    // "RIGHT" in capitals still maps to right, while "sideways" matches no keyword and falls back
    // to vcenter.
    EXPECT_EQ(loaded->halign, HAlign::right);
    EXPECT_EQ(loaded->valign, VAlign::vcenter);  // an unknown keyword

    auto* defaults = dynamic_cast<Text*>(screen.children[1].get());
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->text, u"");
    // A node without a font key shares the default font rather than a font of its own.
    EXPECT_TRUE(defaults->font == Text::default_font());
    EXPECT_EQ(defaults->font.desc(), FontDesc(u"Tahoma", 10, 1));
    EXPECT_FALSE(defaults->grow || defaults->grow_min || defaults->wrap || defaults->ellipsis);
    EXPECT_EQ(defaults->color, (Color{0, 0, 0, 255}));
    EXPECT_EQ(defaults->halign, HAlign::center);
    EXPECT_EQ(defaults->valign, VAlign::vcenter);

    // Only the child whose id is "plain" takes the new text; the other keeps "Hello".
    screen.set_text_by_id(u"plain", u"found");
    EXPECT_EQ(defaults->text, u"found");
    EXPECT_EQ(loaded->text, u"Hello");
}

TEST_F(TextTest, OnlyARealChangeRedrawsAndOnlyGrowingTextRelaysOut) {
    struct Case {
        const char* name;
        bool grow;
        WString new_text;
        bool want_redraw;
        bool want_layout;
    };
    // Each case starts from "same" drawn once, so needs_redraw is false before the change. A
    // redraw is expected only when the text differs, and a layout only when it differs and grow is
    // set.
    const Case cases[] = {
        {"same text", false, u"same", false, false},
        {"same text, growing", true, u"same", false, false},
        {"new text", false, u"other", true, false},
        {"new text, growing", true, u"other", true, true},
    };
    for (const Case& c : cases) {
        Text text;
        text.grow = c.grow;
        text.set_text(u"same");
        text.place(100, 20);
        RenderSurface surface(Size{100, 20});
        text.draw(surface);
        ASSERT_FALSE(text.needs_redraw()) << c.name;
        text.set_text(c.new_text);
        EXPECT_EQ(text.needs_redraw(), c.want_redraw) << c.name;
        EXPECT_EQ(text.layout_pending, c.want_layout) << c.name;
    }
}

TEST_F(TextTest, GrowRaisesThePreferredSizeAndGrowMinTheMinimum) {
    Text probe;
    probe.set_text(u"Some words");
    // make_lines measures the text without a place, giving the extent that the grow cases expect
    // as their ranges.
    probe.make_lines();
    const Size extent = probe.extent;
    ASSERT_GT(extent.width, 0);
    struct Case {
        const char* name;
        bool grow;
        bool grow_min;
        Node::Range want_width;
        Node::Range want_height;
    };
    // Without grow both ranges stay zero; grow sets the preferred size to the extent, and grow_min
    // also raises the minimum to it.
    const Case cases[] = {
        {"neither", false, false, {0, 0}, {0, 0}},
        {"grow", true, false, {extent.width, 0}, {extent.height, 0}},
        {"grow and grow_min",
         true,
         true,
         {extent.width, extent.width},
         {extent.height, extent.height}},
    };
    for (const Case& c : cases) {
        Text text;
        text.set_text(u"Some words");
        text.grow = c.grow;
        text.grow_min = c.grow_min;
        const Node::Range width = text.width_range();
        const Node::Range height = text.height_range();
        EXPECT_EQ(width.preferred, c.want_width.preferred) << c.name;
        EXPECT_EQ(width.minimum, c.want_width.minimum) << c.name;
        EXPECT_EQ(height.preferred, c.want_height.preferred) << c.name;
        EXPECT_EQ(height.minimum, c.want_height.minimum) << c.name;
    }
}

TEST_F(TextTest, WrappedLinesFollowTheWidthAndALineFeedBreaksOnlyWhenWrapping) {
    Text text;
    text.grow = true;
    text.set_text(u"one two\nthree");
    text.place(400, 100);
    text.make_lines();
    // Without wrap the line feed does not split the text, so the whole string is one line.
    ASSERT_EQ(text.lines.size(), 1u);  // the line feed is drawn by the font
    const int line_height = text.extent.height;
    EXPECT_EQ(text.height_range().preferred, line_height);

    text.wrap = true;
    // Changing wrap alone is not enough: invalidate_layout makes the next place build the lines
    // again.
    text.invalidate_layout();
    text.place(400, 100);
    EXPECT_EQ(text.height_range().preferred, 2 * line_height);
    // A LineRange is a start and a length: "one two" is {0, 7}, the line feed at 7 starts no line,
    // and "three" is {8, 5}.
    EXPECT_EQ(text.lines, (std::vector<LineRange>{{0, 7}, {8, 5}}));
    EXPECT_EQ(text.wrap_width, 400);

    // Narrower than "one two": the next measure makes the lines again.
    std::vector<int> widths;
    // The last entry of widths is taken as the full width of "one two"; one pixel less makes it
    // break at the blank into {0, 3} and {4, 3}, and "three" stays {8, 5}.
    text.font.measure(u"one two", -1, &widths);
    text.place(widths.back() - 1, 100);
    EXPECT_EQ(text.height_range().preferred, 3 * line_height);
    EXPECT_EQ(text.lines, (std::vector<LineRange>{{0, 3}, {4, 3}, {8, 5}}));
}

// Text without blanks (Chinese, Japanese, Thai) is cut between characters
// where a line is full, and no line starts inside a cluster: the low half
// of a surrogate pair, a mark, the rest of an emoji sequence or of an Indic
// syllable. A line is no wider than the node, unless one cluster alone is.
TEST_F(TextTest, WrappedLinesOfAnyScriptStartWhereAClusterDoes) {
    struct Case {
        const char* name;
        WString text;
        int width;
        char32_t needs;  // a character an installed face must have (0: none)
        // How many units the first line holds at least.
        int first_line{1};
    };
    const Case cases[] = {
        {"a long Chinese text", u"我明天下午三点在公司门口等你然后我们一起去吃饭好吗", 80, U'我'},
        {"Japanese kana and kanji", u"今日はとても良い天気ですね散歩に行きましょう", 70, U'今'},
        {"a Chinese run after a Latin word goes on on its line",
         u"Hello 我明天下午三点在公司门口等你", 80, U'我', 7},
        {"emoji wider than the line", u"\U0001F600\U0001F600\U0001F600", 8, U'\U0001F600'},
        {"emoji sequences",
         u"\U0001F469\u200D\U0001F469\u200D\U0001F467\U0001F469\u200D\U0001F469\u200D\U0001F467",
         20, U'\U0001F469'},
        {"a blank with a mark", u"abc \u0301def ghi", 25, 0},
        {"Thai", u"สวัสดีครับผมชื่อสมชายยินดีที่ได้รู้จัก", 50, U'\u0E2A'},
        {"Devanagari", u"नमस्तेदुनियाक्षत्रियस्त्री", 40, U'\u0928'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A negative find means no face in the fallback list of Tahoma 10 holds that character.
        if (c.needs != 0 &&
            foundation::FallbackList(FontDesc(u"Tahoma", 10, 1)).find(c.needs) < 0) {
            continue;  // no installed face shows it here
        }
        Text text;
        text.wrap = true;
        text.set_text(c.text);
        text.place(c.width, 400);
        text.make_lines();
        ASSERT_GT(text.lines.size(), 1u);
        // For "Hello 我…" the first line must hold at least 7 units: "Hello " is 6, and the Chinese
        // run goes on after it instead of moving to the next line.
        EXPECT_GE(text.lines[0].length, c.first_line);
        foundation::TextLine whole;
        // The whole text is laid out once so that starts_cluster can be asked about any unit
        // offset of it.
        whole.lay_out(text.font.rep(), c.text);
        int next = 0;
        for (const LineRange& line : text.lines) {
            // Each line goes on where the one before ended, after the blank
            // it broke at if any.
            EXPECT_TRUE(line.start == next || line.start == next + 1) << line.start;
            next = line.start + line.length;
            EXPECT_TRUE(whole.starts_cluster(static_cast<size_t>(line.start))) << line.start;
            const WStringView shown = WStringView(c.text).substr(static_cast<size_t>(line.start),
                                                                 static_cast<size_t>(line.length));
            // A line that fits the width needs no further check; only a line wider than the node
            // must be a single cluster, so no cluster may start inside it.
            if (text.font.measure(shown, -1, nullptr).width <= c.width) {
                continue;
            }
            for (int k = line.start + 1; k < next; ++k) {
                EXPECT_FALSE(whole.starts_cluster(static_cast<size_t>(k)))
                    << "a line wider than the node holds one cluster, not " << k;
            }
        }
        // The last line ends at the text's end, so no unit is dropped after the final break.
        EXPECT_EQ(next, static_cast<int>(c.text.size()));
    }
}

TEST_F(TextTest, WrappedEllipsisDrawsTheLinesThatFitAndOneEllipsisAtTheBottom) {
    const WString words = u"one two three four five six seven eight nine ten eleven";
    // Every text made here is left-aligned, so the drawings differ only in wrap, ellipsis and
    // vertical alignment.
    const auto make = [&](const WString& content, bool wrap, bool ellipsis, VAlign valign) {
        auto text = std::make_unique<Text>();
        text->set_text(content);
        text->wrap = wrap;
        text->ellipsis = ellipsis;
        text->halign = HAlign::left;
        text->valign = valign;
        return text;
    };
    auto shown = make(words, true, true, VAlign::vcenter);
    // Placing at width 90 gives the line height h and at least four lines, more than the box of
    // two and a half lines below can show.
    shown->place(90, 10);
    shown->make_lines();
    const int h = shown->extent.height;
    ASSERT_GE(shown->lines.size(), 4u);
    // Room for two lines and a half.
    const Size size{90, 2 * h + h / 2};
    const std::vector<uint16_t> drawn = render(*shown, size);

    // The lines alone, cut by the rectangle, as a text without ellipsis
    // draws them; and the ellipsis alone at the bottom.
    auto lines_only = make(words, true, false, VAlign::top);
    const std::vector<uint16_t> cut_lines = render(*lines_only, size);
    auto ellipsis_only = make(u"\u2026", false, false, VAlign::bottom);
    const std::vector<uint16_t> ellipsis = render(*ellipsis_only, size);

    // Though shown is vcenter, its first two lines match those of a top-aligned text without
    // ellipsis, pixel for pixel.
    EXPECT_EQ(rows(drawn, size.width, 0, 2 * h), rows(cut_lines, size.width, 0, 2 * h));
    const auto below = rows(drawn, size.width, 2 * h, size.height);
    EXPECT_TRUE(has_ink(below));
    EXPECT_EQ(below, rows(ellipsis, size.width, 2 * h, size.height));
    // The bottom band shows the ellipsis in place of the cut third line, not drawn over it.
    EXPECT_NE(below, rows(cut_lines, size.width, 2 * h, size.height));
}

TEST_F(TextTest, JustifyDrawsLikeLeft) {
    const auto draw_aligned = [](HAlign halign) {
        Text text;
        text.set_text(u"Short");
        text.halign = halign;
        return render(text, Size{120, 24});
    };
    const std::vector<uint16_t> left = draw_aligned(HAlign::left);
    EXPECT_TRUE(has_ink(left));
    // On one short line justify gives the same pixels as left, while center differs, which shows
    // the text is narrower than the 120-pixel box.
    EXPECT_EQ(draw_aligned(HAlign::justify), left);
    EXPECT_NE(draw_aligned(HAlign::center), left);
}

}  // namespace skin

#include "framework/foundation/fonts/TextLine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/fonts/FallbackList.h"
#include "framework/foundation/fonts/Font.h"
#include "framework/foundation/fonts/FontRep.h"
#include "framework/foundation/fonts/GlyphCache.h"
#include "framework/foundation/fonts/TextLine.h"
#include "framework/platform/display/Surface.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestSurfaces.h"

namespace foundation {

namespace {

constexpr uint16_t kPaper = 0xFFDF;

// Fonts log as they are made; a device of their own keeps that out of the
// user's device.
class TextLineTest : public ::testing::Test {
protected:
    TempDevice device;
    Font font = get_font(FontDesc(u"Tahoma", 10, 1));

    FontRep& rep() const { return font.rep(); }

    // The pixels of a text drawn alone, left-aligned in a rectangle of its
    // own on paper.
    std::vector<uint16_t> drawn(WStringView text, int width = 240, int height = 24) const {
        auto surface = platform::create_surface(width, height);
        for (int y = 0; y < height; ++y) {
            std::fill(surface->row(y), surface->row(y) + width, kPaper);
        }
        font.draw_text(Canvas(surface.get()), 0, text, {0, 0}, {width, height}, HAlign::left,
                       VAlign::top, TextEllipsis::none);
        return pixels_of(*surface);
    }

    int width_of(WStringView text) const { return font.measure(text, -1, nullptr).width; }
};

// Whether an installed face other than the font's own has the character: a
// machine without the font packages still runs, but cannot show it.
bool installed_face_has(char32_t code_point) {
    return FallbackList(FontDesc(u"Tahoma", 10, 1)).find(code_point) >= 0;
}

#define SKIP_WITHOUT_FACE_FOR(code_point)                                          \
    if (!installed_face_has(code_point)) {                                         \
        GTEST_SKIP() << "no installed face has U+" << std::hex << int(code_point); \
    }

WString character(char32_t code_point) {
    if (code_point < 0x10000) {
        return WString(1, static_cast<WChar>(code_point));
    }
    const char32_t v = code_point - 0x10000;
    return {static_cast<WChar>(0xD800 + (v >> 10)), static_cast<WChar>(0xDC00 + (v & 0x3FF))};
}

// The glyph the line draws first from the left.
uint32_t leftmost_glyph(FontRep& rep, WStringView text) {
    TextLine line;
    line.lay_out(rep, text);
    return line.glyphs().empty() ? 0 : line.glyphs().front().id;
}

// Whether a placed glyph, shaped or not, is the one its face draws for the
// character.
bool draws(const LineGlyph& placed, char32_t code_point) {
    const Glyph& glyph = rendered_glyph(placed);
    const std::vector<uint8_t> coverage = glyph.coverage;
    const int advance = glyph.advance;
    const Glyph& own = placed.font->glyphs().rendered(code_point);
    return own.coverage == coverage && own.advance == advance;
}

}  // namespace

// Characters the face lacks come from an installed face that has them: each
// draws ink of its own, unlike the missing-glyph box that stood for all of
// them before.
TEST_F(TextLineTest, CharactersTheFaceLacksAreDrawnFromAFaceThatHasThem) {
    struct Case {
        const char* script;
        char32_t first;
        char32_t second;
    };
    const Case cases[] = {
        {"Han", U'\u65E5', U'\u6708'},           {"Hiragana", U'\u3042', U'\u306E'},
        {"Katakana", U'\u30C6', U'\u30AD'},      {"Hangul", U'\uD55C', U'\uAD6D'},
        {"Hebrew", U'\u05E9', U'\u05DC'},        {"Devanagari", U'\u0928', U'\u092E'},
        {"Thai", U'\u0E2A', U'\u0E27'},          {"symbol", U'\u2713', U'\u2714'},
        {"emoji", U'\U0001F600', U'\U0001F44D'},
    };
    // A character no face has, drawn as the box.
    const WString nothing = u"\U0010FFFD";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        if (!installed_face_has(c.first) || !installed_face_has(c.second)) {
            continue;
        }
        EXPECT_FALSE(rep().glyphs().has_glyph(c.first)) << "the face has it itself";
        const WString first = character(c.first);
        const WString second = character(c.second);
        EXPECT_NE(drawn(first), drawn(second));
        EXPECT_NE(drawn(first), drawn(nothing));
        EXPECT_NE(drawn(first), drawn(u""));
        EXPECT_GT(width_of(first), 0);
    }
}

// Text the face has is drawn from it glyph by glyph as it always was, also
// when other scripts share its line.
TEST_F(TextLineTest, TheFacesOwnTextKeepsItsPixelsBesideOtherScripts) {
    SKIP_WITHOUT_FACE_FOR(U'\u05E9');
    const int width = width_of(u"Hello, world");
    const std::vector<uint16_t> alone = drawn(u"Hello, world", 240, 24);
    const std::vector<uint16_t> beside =
        drawn(u"Hello, world \u05E9\u05DC\u05D5\u05DD 日本", 240, 24);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y * 240 + x);
            ASSERT_EQ(alone[i], beside[i]) << "at " << x << ", " << y;
        }
    }
    // Measured alike: the extents of the Latin part do not change.
    std::vector<int> plain;
    std::vector<int> mixed;
    font.measure(u"Hello", -1, &plain);
    font.measure(u"Hello \u05E9\u05DC\u05D5\u05DD", -1, &mixed);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), mixed.begin()));
}

// A right-to-left word reads from the right: its last letter is drawn
// leftmost. Numbers and Latin words inside it keep their own order.
TEST_F(TextLineTest, RightToLeftRunsAreLaidOutRightToLeft) {
    SKIP_WITHOUT_FACE_FOR(U'\u05E9');
    const uint32_t last_letter = leftmost_glyph(rep(), u"\u05DD");  // final mem
    const uint32_t first_letter = leftmost_glyph(rep(), u"\u05E9");
    EXPECT_EQ(leftmost_glyph(rep(), u"\u05E9\u05DC\u05D5\u05DD"), last_letter);
    EXPECT_NE(last_letter, first_letter);

    // "שלום 123 abc": the digits after the word stand left of it, in their
    // own order; the Latin word follows on the right.
    TextLine line;
    line.lay_out(rep(), u"\u05E9\u05DC\u05D5\u05DD 123 abc");
    std::vector<uint32_t> order;
    for (const LineGlyph& glyph : line.glyphs()) {
        order.push_back(glyph.id);
    }
    const auto at = [&](uint32_t id) {
        return std::find(order.begin(), order.end(), id) - order.begin();
    };
    const uint32_t one = leftmost_glyph(rep(), u"1");
    const uint32_t three = leftmost_glyph(rep(), u"3");
    const uint32_t a = leftmost_glyph(rep(), u"a");
    EXPECT_LT(at(one), at(three));
    EXPECT_LT(at(three), at(last_letter));
    EXPECT_LT(at(first_letter), at(a));
    // The extents stay in typing order: the word's, then the rest's.
    std::vector<int> extents;
    font.measure(u"\u05E9\u05DC\u05D5\u05DD 123", -1, &extents);
    EXPECT_TRUE(std::is_sorted(extents.begin(), extents.end()));
    EXPECT_EQ(extents.back(), line.extent_before(8));
}

// The blanks and punctuation between words of one fallback face come from
// that face, so a Hebrew sentence is drawn from one face; digits and the
// face's own letters stay with the face.
TEST_F(TextLineTest, BlanksBetweenWordsOfAFallbackFaceComeFromThatFace) {
    SKIP_WITHOUT_FACE_FOR(U'\u05E9');
    TextLine line;
    line.lay_out(rep(), u"\u05E9\u05DC\u05D5\u05DD, \u05E2\u05D5\u05DC\u05DD 12 ab");
    std::vector<const FontRep*> fonts;
    for (const LineGlyph& glyph : line.glyphs()) {
        if (std::find(fonts.begin(), fonts.end(), glyph.font) == fonts.end()) {
            fonts.push_back(glyph.font);
        }
    }
    // Left to right: "12" and the blank after the Hebrew from the face, the
    // Hebrew with its comma and blank from one other face, one run, then
    // " ab" from the face.
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0], &rep());
    EXPECT_EQ(line.glyphs().back().font, &rep());
    std::string faces;
    for (const LineGlyph& glyph : line.glyphs()) {
        faces += glyph.font == &rep() ? 'T' : 'F';
    }
    EXPECT_EQ(faces, "TTTFFFFFFFFFFTTT");
}

// A line read right to left puts the comma typed after a Hebrew word on
// the word's left; read left to right, the comma ends the line on the right.
TEST_F(TextLineTest, ALineReadRightToLeftOrdersItsEndsFromTheRight) {
    SKIP_WITHOUT_FACE_FOR(U'\u05E9');
    TextLine line;
    line.lay_out(rep(), u"\u05E9\u05DC\u05D5\u05DD,", TextDirection::right_to_left);
    EXPECT_TRUE(draws(line.glyphs().front(), U','));
    line.lay_out(rep(), u"\u05E9\u05DC\u05D5\u05DD,");
    EXPECT_TRUE(draws(line.glyphs().back(), U','));
    // Latin read right to left keeps its own order.
    line.lay_out(rep(), u"abc", TextDirection::right_to_left);
    EXPECT_TRUE(draws(line.glyphs().front(), U'a'));
}

// Arabic letters join: the word is shaped, and narrower than its letters
// drawn apart. Devanagari's conjuncts take fewer glyphs than characters.
TEST_F(TextLineTest, ScriptsThatNeedItAreShaped) {
    const WString arabic = u"\u0628\u0627\u0644\u0639\u0627\u0644\u0645";  // بالعالم
    int apart = 0;
    for (const WChar letter : arabic) {
        apart += width_of(WString(1, letter));
    }
    EXPECT_LT(width_of(arabic), apart);
    // The joined word is not the letters in their own forms side by side.
    WString unjoined;
    for (const WChar letter : arabic) {
        unjoined += letter;
        unjoined += u'\u200C';  // zero-width non-joiner
    }
    EXPECT_NE(drawn(arabic), drawn(unjoined));

    if (installed_face_has(U'\u0915')) {
        TextLine line;
        line.lay_out(rep(), u"\u0915\u094D\u0937\u093F");  // क्षि
        EXPECT_LT(line.glyphs().size(), 4u);
    }
}

// Clusters are never parted: every unit of a cluster has the cluster's
// extent, wrapping and the ellipsis cut only between clusters.
TEST_F(TextLineTest, ClustersAreNeverParted) {
    struct Case {
        const char* name;
        const char16_t* text;
        std::vector<size_t> starts;  // the units that start a cluster
    };
    const Case cases[] = {
        {"base and marks", u"e\u0301a\u0308\u0323b", {0, 2, 5}},
        {"surrogate pairs", u"a\U0001F600\U0001F44Db", {0, 1, 3, 5}},
        {"emoji with a modifier", u"\U0001F44D\U0001F3FDx", {0, 4}},
        {"Arabic with vowel marks", u"\u0628\u064E\u0627", {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WStringView text(c.text);
        TextLine line;
        line.lay_out(rep(), text);
        std::vector<size_t> starts;
        for (size_t unit = 0; unit < text.size(); ++unit) {
            if (line.starts_cluster(unit)) {
                starts.push_back(unit);
            }
        }
        EXPECT_EQ(starts, c.starts);
        std::vector<int> extents;
        font.measure(text, -1, &extents);
        for (size_t unit = 1; unit < text.size(); ++unit) {
            if (!line.starts_cluster(unit)) {
                EXPECT_EQ(extents[unit], extents[unit - 1]) << "unit " << unit;
            }
        }
        for (int width = 0; width <= line.width(); ++width) {
            EXPECT_TRUE(line.starts_cluster(line.fitting_units(width))) << "width " << width;
        }
    }
}

// What is measured is what is drawn: a right-aligned shaped line ends at the
// rectangle's right edge, and its ellipsis keeps it inside.
TEST_F(TextLineTest, MeasuredWidthIsTheDrawnWidth) {
    const WString arabic =
        u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645";
    const int width = width_of(arabic);
    TextLine line;
    line.lay_out(rep(), arabic);
    EXPECT_EQ(line.width(), width);
    auto surface = platform::create_surface(300, 20);
    for (int y = 0; y < 20; ++y) {
        std::fill(surface->row(y), surface->row(y) + 300, kPaper);
    }
    font.draw_text(Canvas(surface.get()), 0, arabic, {0, 0}, {300, 20}, HAlign::right, VAlign::top,
                   TextEllipsis::none);
    int left = 300;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (surface->row(y)[x] != kPaper) {
                left = std::min(left, x);
            }
        }
    }
    // The ink starts about where the measured width says, not further left.
    EXPECT_GE(left, 300 - width - 1);
    EXPECT_LE(left, 300 - width + 3);
}

// Once a line was drawn, drawing it again allocates nothing: its fallback
// faces, shaped glyphs and layout storage are kept.
TEST_F(TextLineTest, ALineDrawnAgainAllocatesNothing) {
    auto surface = platform::create_surface(300, 20);
    const Canvas canvas(surface.get());
    const WString text = u"שלום 123 مرحبا 日本語 \U0001F600 e\u0301";
    const auto draw = [&](TextEllipsis ellipsis) {
        const AllocationCounter counter;
        font.draw_text(canvas, 0, text, {0, 0}, {120, 20}, HAlign::left, VAlign::top, ellipsis);
        return counter.count();
    };
    font.prepare_glyphs(text);
    draw(TextEllipsis::end);
    draw(TextEllipsis::none);
    EXPECT_EQ(draw(TextEllipsis::none), 0u);
    EXPECT_EQ(draw(TextEllipsis::end), 0u);
    std::vector<int> extents(text.size());
    const AllocationCounter counter;
    font.measure(text, -1, &extents);
    EXPECT_EQ(counter.count(), 0u);
}

// The caret stands at the far edge of the character before it: the right
// edge of a left-to-right one, the left edge of a right-to-left one.
TEST_F(TextLineTest, TheCaretFollowsTheCharacterItComesAfter) {
    SKIP_WITHOUT_FACE_FOR(U'\u05E9');
    TextLine line;
    line.lay_out(rep(), u"ab\u05E9\u05DC");
    const int a = line.extent_before(1);
    EXPECT_EQ(line.caret_x(0), 0);
    EXPECT_EQ(line.caret_x(1), a);
    // The Hebrew pair is drawn right to left after "ab": after its first
    // letter the caret stands left of that letter, at the pair's right end
    // less that letter's width.
    const int end = line.width();
    const int shin = line.extent_before(3) - line.extent_before(2);
    EXPECT_EQ(line.caret_x(3), end - shin);
    EXPECT_EQ(line.caret_x(4), line.extent_before(2));
    // Each cluster's box is where it is drawn: the first Hebrew letter at the
    // right end.
    EXPECT_FALSE(line.right_to_left(1));
    EXPECT_TRUE(line.right_to_left(2));
    EXPECT_EQ(line.cluster_span(2).right, end);
    EXPECT_EQ(line.cluster_span(2).left, end - shin);
    EXPECT_EQ(line.cluster_span(3).left, line.extent_before(2));
    // A tap finds a position whose caret stands there: after "b" and after
    // the last Hebrew letter are the same place.
    for (size_t index = 0; index <= 4; ++index) {
        const int x = line.caret_x(index);
        EXPECT_EQ(line.caret_x(line.index_at(x)), x);
    }
    EXPECT_EQ(line.index_at(line.width() + 20), 3u);
}

// A colour face (emoji at one large size of their own) is drawn in its own
// colours, scaled to the text's size. Where fontconfig's order puts such a
// face first for a character, the text takes it from there.
TEST_F(TextLineTest, AColourFaceDrawsInItsOwnColoursAtTheTextsSize) {
    const char* path = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    if (access(path, R_OK) != 0) {
        GTEST_SKIP() << "no colour emoji face is installed";
    }
    FontRep emoji(FontDesc(u"Noto Color Emoji", 10, 1), FaceSource{path});
    ASSERT_TRUE(emoji.has_face());
    EXPECT_LT(emoji.bitmap_scale(), 1.0);
    const Glyph& face = emoji.glyphs().rendered(U'\U0001F600');
    ASSERT_FALSE(face.colour.empty());
    EXPECT_GE(face.rows, 10);
    EXPECT_LE(face.rows, emoji.height() + 2);
    EXPECT_GE(face.advance, 10);
    EXPECT_LE(face.advance, 20);
    // The grinning face is yellow: much red and green, little blue.
    int yellow = 0;
    for (size_t i = 0; i < face.colour.size(); ++i) {
        const uint16_t pixel = face.colour[i];
        yellow += face.coverage[i] == 255 && (pixel >> 11) > 24 && ((pixel >> 5) & 63) > 40 &&
                  (pixel & 31) < 12;
    }
    EXPECT_GT(yellow, face.width * face.rows / 8);

    // Laid out in a line, the emoji takes the scaled advance.
    TextLine line;
    line.lay_out(emoji, u"\U0001F600\U0001F600");
    EXPECT_EQ(line.width(), 2 * face.advance);
}

}  // namespace foundation

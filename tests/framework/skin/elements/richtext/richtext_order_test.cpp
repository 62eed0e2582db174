#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/fonts/FallbackList.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/richtext/RichText.h"
#include "framework/skin/elements/richtext/RichTextListener.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestSurfaces.h"

namespace skin {

namespace {

const Color kWordColour{0, 0, 0, 255};
const Color kLinkColour{0, 0, 255, 255};

// What a piece of content is: words, a link, or an inline picture (a
// smiley) that shows as "☺" in the expected orders.
enum class Kind { words, link, picture };

struct Piece {
    Kind kind;
    const char16_t* text;
};

using Content = std::vector<Piece>;

class NoClicks : public RichTextListener {
public:
    void on_link_clicked(const WString&) override {}
};

// Whether an installed face has the character: a machine without the font
// packages still runs, but cannot show it.
bool installed_face_has(char32_t code_point) {
    return foundation::FallbackList(FontDesc(u"Tahoma", 10, 1)).find(code_point) >= 0;
}

#define SKIP_WITHOUT_FACE_FOR(code_point)                                          \
    if (!installed_face_has(code_point)) {                                         \
        GTEST_SKIP() << "no installed face has U+" << std::hex << int(code_point); \
    }

// Fonts log as they are made: a device of the test's own takes the log.
class RichTextOrderTest : public ::testing::Test {
protected:
    static Font tahoma() { return get_font(FontDesc(u"Tahoma", 10, 1)); }

    void fill(RichText& rich, const Content& content) {
        for (const Piece& piece : content) {
            switch (piece.kind) {
                case Kind::words:
                    rich.append_text(piece.text, tahoma(), tahoma(), kWordColour, nullptr);
                    break;
                case Kind::link:
                    rich.append_text(piece.text, tahoma(), tahoma(), kLinkColour, &links);
                    break;
                case Kind::picture: {
                    auto picture = std::make_unique<Node>();
                    picture->set_design_size(Point{12, 12});
                    picture->anchor_y = LayoutMode::CENTER;
                    rich.add_child_run(std::move(picture));
                    break;
                }
            }
        }
    }

    // The children of each line from the left: a fragment as its text, a
    // picture as "☺"; fragments without text, which have no width, are left
    // out.
    static std::vector<std::vector<WString>> lines_from_left(const RichText& rich) {
        std::vector<std::vector<WString>> lines;
        for (const RichTextLine& line : rich.lines()) {
            std::vector<const Node*> nodes;
            for (int i = line.first; i < line.end; ++i) {
                nodes.push_back(rich.children[static_cast<size_t>(i)].get());
            }
            std::stable_sort(nodes.begin(), nodes.end(),
                             [](const Node* a, const Node* b) { return a->x < b->x; });
            std::vector<WString>& labels = lines.emplace_back();
            for (const Node* node : nodes) {
                const auto* text = dynamic_cast<const Text*>(node);
                if (!text || !text->text.empty()) {
                    labels.push_back(text ? text->text : u"☺");
                }
            }
        }
        return lines;
    }

    TempDevice device;
    NoClicks links;
};

std::string readable(const std::vector<WString>& labels) {
    std::string out;
    for (const WString& label : labels) {
        out += "[" + platform::utf16_to_utf8(label) + "]";
    }
    return out;
}

}  // namespace

// A right-to-left sentence cut into pieces reads from the right: its first
// word stands rightmost, the pieces inside it (a smiley, a number) stand
// between the words they were typed between, and Latin words and numbers
// keep their own order. The blanks between words are fragments of their
// own there, and stand where the sentence has them.
TEST_F(RichTextOrderTest, PiecesOfARightToLeftSentenceStandFromTheRight) {
    SKIP_WITHOUT_FACE_FOR(U'\u05E9');
    struct Case {
        const char* name;
        HorizontalAlignment halign;
        Content content;
        std::vector<WString> want;  // the line's pieces from the left
        char32_t needs;
    };
    using H = HorizontalAlignment;
    const Case cases[] = {
        {"three Hebrew words on a justified line",
         H::JUSTIFY,
         {{Kind::words, u"שלום עולם יפה"}},
         {u"יפה", u" ", u"עולם", u" ", u"שלום"},
         U'\u05E9'},
        {"a number between Hebrew words",
         H::JUSTIFY,
         {{Kind::words, u"שלום 123 עולם"}},
         {u"עולם", u" ", u"123", u" ", u"שלום"},
         U'\u05E9'},
        {"Latin words after a Hebrew sentence keep their order after it",
         H::JUSTIFY,
         {{Kind::words, u"שלום עולם abc def"}},
         {u"עולם", u" ", u"שלום", u" ", u"abc", u" ", u"def"},
         U'\u05E9'},
        {"a phone number link stays between its Hebrew words",
         H::LEFT,
         {{Kind::words, u"התקשר "}, {Kind::link, u"0501234567"}, {Kind::words, u" עכשיו"}},
         {u"עכשיו", u" ", u"0501234567", u" ", u"התקשר"},
         U'\u05E9'},
        {"a smiley after a Hebrew word stands left of it",
         H::LEFT,
         {{Kind::words, u"שלום "}, {Kind::picture, u""}, {Kind::words, u" עולם"}},
         {u"עולם", u" ", u"☺", u" ", u"שלום"},
         U'\u05E9'},
        {"a Latin link after a Hebrew sentence follows it on the right",
         H::LEFT,
         {{Kind::words, u"שלום "},
          {Kind::picture, u""},
          {Kind::words, u" עולם "},
          {Kind::link, u"www.ostrel.com"}},
         {u"עולם", u" ", u"☺", u" ", u"שלום", u" ", u"www.ostrel.com"},
         U'\u05E9'},
        {"a blank that carries a point stays with it",
         H::LEFT,
         {{Kind::words, u"שלום "}, {Kind::picture, u""}, {Kind::words, u" \u05B0עולם"}},
         {u" \u05B0עולם", u"☺", u" ", u"שלום"},
         U'\u05E9'},
        {"a smiley between Arabic words",
         H::LEFT,
         {{Kind::words, u"مرحبا "}, {Kind::picture, u""}, {Kind::words, u" بالعالم"}},
         {u"بالعالم", u" ", u"☺", u" ", u"مرحبا"},
         U'\u0645'},
    };
    for (const RichTextFragments fragments : {RichTextFragments::remade, RichTextFragments::kept}) {
        for (const Case& c : cases) {
            const bool kept = fragments == RichTextFragments::kept;
            SCOPED_TRACE(std::string(c.name) + (kept ? ", kept fragments" : ", remade fragments"));
            if (!installed_face_has(c.needs)) {
                continue;
            }
            RichText rich(fragments);
            rich.set_halign(c.halign);
            fill(rich, c.content);
            rich.place(400, 40);
            const auto lines = lines_from_left(rich);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.want) << readable(lines[0]);
        }
    }
}

// Every line is ordered on its own: a sentence wrapped over two lines reads
// A word of a right-to-left sentence is read right to left when drawn on
// its own, so the comma after it stands on its left, where the sentence puts
// it; a piece that ends in a Latin word is read left to right, as its line
// is.
TEST_F(RichTextOrderTest, AWordOfARightToLeftSentenceIsReadRightToLeft) {
    SKIP_WITHOUT_FACE_FOR(U'\u05E9');
    for (const RichTextFragments fragments : {RichTextFragments::remade, RichTextFragments::kept}) {
        RichText rich(fragments);
        rich.set_halign(HorizontalAlignment::LEFT);
        fill(rich, {{Kind::words, u"שלום,"}, {Kind::picture, u""}, {Kind::words, u" עולם abc"}});
        rich.place(400, 40);
        rich.place(400, 40);
        std::vector<std::pair<WString, TextDirection>> read;
        for (const auto& child : rich.children) {
            const auto* text = dynamic_cast<const Text*>(child.get());
            if (text && !text->text.empty() && text->text != u" ") {
                read.emplace_back(text->text, text->direction);
            }
        }
        const std::vector<std::pair<WString, TextDirection>> want = {
            {u"שלום,", TextDirection::right_to_left}, {u"עולם abc", TextDirection::left_to_right}};
        EXPECT_EQ(read, want);
    }
}

// from the right on each, the first line above.
TEST_F(RichTextOrderTest, EveryWrappedLineIsOrderedOnItsOwn) {
    SKIP_WITHOUT_FACE_FOR(U'\u05E9');
    for (const RichTextFragments fragments : {RichTextFragments::remade, RichTextFragments::kept}) {
        RichText rich(fragments);
        rich.set_wrap(true);
        rich.set_halign(HorizontalAlignment::LEFT);
        fill(rich, {{Kind::words, u"אחת "},
                    {Kind::picture, u""},
                    {Kind::words, u" שתיים "},
                    {Kind::words, u"שלוש "},
                    {Kind::picture, u""},
                    {Kind::words, u" ארבע"}});
        const int half = tahoma().measure(u"אחת  שתיים ", -1, nullptr).width + 12;
        rich.place(half + 4, 80);
        const auto lines = lines_from_left(rich);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], (std::vector<WString>{u"שתיים", u" ", u"☺", u" ", u"אחת", u" "}))
            << readable(lines[0]);
        EXPECT_EQ(lines[1], (std::vector<WString>{u"ארבע", u" ", u"☺", u" ", u"שלוש"}))
            << readable(lines[1]);
    }
}

// Once the words of a Hebrew sentence stand in their order, the blanks
// around a smiley between two of them stay between it and the words: a
// word drawn with its blank as one fragment would have the blank on its
// far side, and the smiley would touch the words.
TEST_F(RichTextOrderTest, BlanksStayBetweenAPictureAndTheWordsBesideIt) {
    SKIP_WITHOUT_FACE_FOR(U'\u05E9');
    RichText rich(RichTextFragments::kept);
    rich.set_halign(HorizontalAlignment::LEFT);
    rich.set_valign(VerticalAlignment::TOP);
    fill(rich, {{Kind::words, u"שלום "}, {Kind::picture, u""}, {Kind::words, u" עולם"}});
    const Size size{200, 20};
    rich.place(size.width, size.height);
    RenderSurface surface(size);
    fill_rect(surface, {0, 0}, size, 255, 255, 255, 255);
    rich.draw(surface);
    const std::vector<uint16_t> pixels = pixels_of(*surface.surface());
    const uint16_t paper = pixels.back();
    const auto inked = [&](int x) {
        for (int y = 0; y < size.height; ++y) {
            if (pixels[static_cast<size_t>(y * size.width + x)] != paper) {
                return true;
            }
        }
        return false;
    };
    const Node& picture = *rich.runs()[1]->nodes.front();
    const auto second_word = std::find_if(rich.children.begin(), rich.children.end(),
                                          [](const std::unique_ptr<Node>& child) {
                                              const auto* text = dynamic_cast<Text*>(child.get());
                                              return text && text->text == u"עולם";
                                          });
    ASSERT_NE(second_word, rich.children.end());
    ASSERT_LT((*second_word)->x, picture.x) << "the second word stands left of the smiley";
    const int blank = tahoma().measure(u" ", -1, nullptr).width;
    ASSERT_GE(blank, 2);
    int left_ink = picture.x - 1;
    while (left_ink >= 0 && !inked(left_ink)) {
        --left_ink;
    }
    int right_ink = picture.x + picture.width;
    while (right_ink < size.width && !inked(right_ink)) {
        ++right_ink;
    }
    ASSERT_GE(left_ink, 0);
    ASSERT_LT(right_ink, size.width);
    EXPECT_GE(picture.x - 1 - left_ink, blank - 1) << "the blank left of the smiley";
    EXPECT_GE(right_ink - (picture.x + picture.width), blank - 1) << "the blank right of it";
    EXPECT_TRUE(inked(0) || inked(1)) << "the leftmost word starts at the left edge";
}

// Laying out and drawing a right-to-left text again, once its fragments
// and lists exist, allocates nothing: a list row shows it every frame.
TEST_F(RichTextOrderTest, ARightToLeftTextIsLaidOutAndDrawnAgainWithoutAllocating) {
    SKIP_WITHOUT_FACE_FOR(U'\u05E9');
    RichText rich(RichTextFragments::kept);
    rich.set_wrap(true);
    rich.set_halign(HorizontalAlignment::JUSTIFY);
    fill(rich, {{Kind::words, u"שלום עולם מה שלומך היום 123 "},
                {Kind::picture, u""},
                {Kind::link, u"0501234567"},
                {Kind::words, u" תודה רבה"}});
    RenderSurface surface(Size{200, 120});
    rich.place(120, 120);
    rich.draw(surface);
    rich.invalidate_layout();
    rich.place(120, 120);
    rich.draw(surface);
    const AllocationCounter counter;
    for (int i = 0; i < 3; ++i) {
        rich.invalidate_layout();
        rich.place(120, 120);
        rich.make_dirty();
        rich.draw(surface);
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_GT(rich.lines().size(), 1u);
}

}  // namespace skin

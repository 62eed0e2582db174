/*
 * Runs build_rich_text on short messages and checks the result. Words become plain text runs, and
 * phone numbers and addresses become link runs with the listener. Each smiley becomes an inline
 * run holding a looping MultiNode of its frames, and placing the text puts smileys at their bitmap
 * size and in reading order. Before each test, the fixture writes a three-frame smiley bitmap and
 * its mask into a temporary device. The table maps "smile" to ":)" and "ghost" to ":(", and only
 * "smile" has a bitmap.
 */
#include "sms/text/RichTextBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/fonts/FallbackList.h"
#include "framework/foundation/fonts/FontDesc.h"
#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/richtext/RichText.h"
#include "framework/skin/elements/richtext/RichTextListener.h"
#include "sms/text/SmileyTable.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace pellow {

namespace {

// Side of one square frame in pixels, so the strip is 12 by 4.
constexpr int kSide = 4;
constexpr int kFrames = 3;
// One 16-bit pixel value per frame, filling that frame's columns; the drawing check compares
// against it.
constexpr uint16_t kFrameColours[kFrames] = {0xF800, 0x07E0, 0x001F};
const Color kInk{0, 0, 0, 255};
const Color kLinkInk{0, 0, 200, 255};

// A listener that ignores clicks; the tests only compare its address with the one a link run
// holds.
class Clicks : public RichTextListener {
public:
    void on_link_clicked(const WString&) override {}
};

// A smiley of three square frames, each a colour of its own; the mask lets
// the left half of every frame through and keeps what lies below the right.
class RichTextBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto image = platform::create_surface(kSide * kFrames, kSide);
        auto mask = platform::create_surface(kSide * kFrames, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide * kFrames; ++x) {
                // x / kSide picks the frame: x = 5 lies in frame 1.
                image->row(y)[x] = kFrameColours[x / kSide];
                // Columns 0 and 1 of each frame get mask 31 and columns 2 and 3 get 0, so x = 6 is
                // shown and x = 7 is not.
                mask->row(y)[x] = x % kSide < kSide / 2 ? 31 : 0;
            }
        }
        // The files go under smiles/, the folder the table is given below.
        device.write_file("smiles/smile.bmp", bmp_file_bytes(*image));
        device.write_file("smiles/smile_mask.bmp", bmp_file_bytes(*mask));
    }

    static Font font(int size) { return get_font(FontDesc(u"Tahoma", size, 1)); }

    void build(const WString& text) {
        // Plain text gets size 10 in kInk; links get size 12 in kLinkInk with the Clicks listener.
        build_rich_text(rich, text, table, font(10), font(12), kInk, kLinkInk, &clicks);
    }

    TempDevice device;
    // ":(" maps to "ghost", for which no bitmap is written.
    SmileyTable table{SmileyNames{{u"smile", u":)"}, {u"ghost", u":("}}, u"\\smiles\\"};
    RichText rich{RichTextFragments::kept};
    Clicks clicks;
};

TEST_F(RichTextBuilderTest, TextLinksAndSmileysBecomeRuns) {
    build(u"hi :) call 555-1234 :( end");

    const auto& runs = rich.runs();
    // "hi ", the smiley, " call ", the number, " " and " end". The text on each side of ":(" stays
    // a separate run.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0]->text, u"hi ");
    EXPECT_EQ(runs[1]->kind, RichTextRun::inline_run);
    EXPECT_EQ(runs[2]->text, u" call ");
    EXPECT_EQ(runs[3]->text, u"555-1234");
    // The smiley without a bitmap leaves nothing, not even its alias.
    EXPECT_EQ(runs[4]->text, u" ");
    EXPECT_EQ(runs[5]->text, u" end");

    // Plain runs carry no listener; the number run carries the listener and the link font both
    // normally and when pressed.
    EXPECT_EQ(runs[0]->listener, nullptr);
    EXPECT_TRUE(runs[0]->font == font(10));
    EXPECT_EQ(runs[0]->colour, kInk);
    EXPECT_EQ(runs[3]->listener, &clicks);
    EXPECT_TRUE(runs[3]->font == font(12));
    EXPECT_TRUE(runs[3]->pressed_font == font(12));
    EXPECT_EQ(runs[3]->colour, kLinkInk);
}

TEST_F(RichTextBuilderTest, ASmileyIsALoopOfItsFrames) {
    build(u":)");
    ASSERT_EQ(rich.runs().size(), 1u);
    // The one smiley run adds exactly one child node: the movie.
    ASSERT_EQ(rich.children.size(), 1u);
    auto* movie = dynamic_cast<MultiNode*>(rich.children[0].get());
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->movie);
    EXPECT_EQ(movie->design_size, (Point{kSide, kSide}));
    ASSERT_EQ(movie->state_count(), kFrames);
    // Each frame but the last holds 0.2 s; the last holds 1.0 s.
    const double delays[kFrames] = {0.2, 0.2, 1.0};

    for (int k = 0; k < kFrames; ++k) {
        EXPECT_DOUBLE_EQ(movie->states[k].delay, delays[k]) << k;
        auto* frame = dynamic_cast<Image*>(movie->children[k].get());
        ASSERT_NE(frame, nullptr) << k;
        EXPECT_EQ(frame->design_size, (Point{kSide, kSide})) << k;
        EXPECT_EQ(frame->anchor_x, LayoutMode::CENTER) << k;
        EXPECT_EQ(frame->anchor_y, LayoutMode::CENTER) << k;
        // Drawn over grey: the frame's colour on the left, grey on the right.
        frame->set_x(0, kSide);
        frame->set_y(0, kSide);
        auto target = platform::create_surface(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            std::fill(target->row(y), target->row(y) + kSide, uint16_t{0x8410});
        }
        // Row 1, column 0 lies under mask 31, so it takes the frame's colour. Column 3 lies under
        // mask 0, so the grey stays.
        frame->draw_content(Canvas(target.get()), Point{0, 0});
        EXPECT_EQ(target->row(1)[0], kFrameColours[k]) << k;
        EXPECT_EQ(target->row(1)[kSide - 1], 0x8410) << k;
    }

    // It plays in a loop: 0.2 s, 0.2 s, then 1 s on the last frame.
    for (const double seconds : {0.2, 0.2, 0.5}) {
        movie->tick(seconds);
    }
    // 0.2 s reaches frame 1 and the next 0.2 s frame 2. The 0.5 s is only half of frame 2's 1.0 s,
    // so the movie stays on frame 2.
    EXPECT_EQ(movie->current, 2);
    movie->tick(0.5);
    // Another 0.5 s completes frame 2's 1.0 s and wraps to frame 0.
    EXPECT_EQ(movie->current, 0);
}

TEST_F(RichTextBuilderTest, ASmileyStandsInItsLineAtItsSize) {
    // The children are "a", the movie and "b".
    build(u"a:)b");
    rich.place(200, 40);
    ASSERT_EQ(rich.lines().size(), 1u);
    const Node& movie = *rich.children[1];
    EXPECT_EQ(movie.width, kSide);
    // The movie starts right where "a" ends, and "b" starts kSide pixels later, so the movie takes
    // exactly its frame's width.
    EXPECT_EQ(movie.x, rich.children[0]->x + rich.children[0]->width);
    EXPECT_EQ(rich.children[2]->x, movie.x + kSide);
}

// A Hebrew message reads from the right, its smiley between the words it
// was typed between and an address after the sentence it ends.
TEST_F(RichTextBuilderTest, AHebrewMessageKeepsItsSmileyAndLinkBesideTheirWords) {
    // The test is skipped when no font face can draw U+05E9, since the layout could not be checked
    // then.
    if (foundation::FallbackList(FontDesc(u"Tahoma", 10, 1)).find(U'\u05E9') < 0) {
        GTEST_SKIP() << "no installed face has Hebrew";
    }
    // Five runs: the first word, the smiley, the second word, the address as a link, and the last
    // word.
    build(u"שלום :) ראה www.ostrel.com עכשיו");
    rich.place(300, 40);
    ASSERT_EQ(rich.lines().size(), 1u);
    const auto& runs = rich.runs();
    ASSERT_EQ(runs.size(), 5u);
    ASSERT_EQ(runs[3]->listener, &clicks);
    // The fragment showing the word, with or without blanks around it.
    const auto x_of = [&](const WString& word) {
        for (const auto& child : rich.children) {
            const auto* fragment = dynamic_cast<const Text*>(child.get());
            if (!fragment) {
                continue;
            }
            // A fragment may carry blanks around its word, so they are trimmed before comparing.
            const size_t first = fragment->text.find_first_not_of(u' ');
            const size_t last = fragment->text.find_last_not_of(u' ');
            if (first != WString::npos && fragment->text.substr(first, last + 1 - first) == word) {
                return child->x;
            }
        }
        ADD_FAILURE() << "no fragment of a word of " << word.size() << " units";
        return -1;
    };
    // The smiley's position is taken from the first node of its inline run.
    const int smiley = runs[1]->nodes.front()->x;
    EXPECT_LT(x_of(u"ראה"), smiley);
    EXPECT_LT(smiley, x_of(u"שלום"));
    // Taken together, the expected order from left to right is the second word, the smiley, the
    // first word, the address and the last word.
    EXPECT_LT(x_of(u"שלום"), x_of(u"www.ostrel.com"));
    EXPECT_LT(x_of(u"www.ostrel.com"), x_of(u"עכשיו"));
}

}  // namespace

}  // namespace pellow

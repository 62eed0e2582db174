/*
 * Tests for RichText: how appended runs are broken into lines and fragments (line feeds, wrapping,
 * justify, alignment, inline elements), how grow and font fitting size the content, how link
 * fragments react to presses, how drawing compares with plain font drawing and the bottom
 * ellipsis, and how kept fragments and runs are reused across layouts and clears without
 * allocating. Each test builds a RichText, fills it with append_text, set_text or add_child_run,
 * lays it out with place or with set_x and set_y, then checks lines(), children, runs() or drawn
 * pixels. The fixture's helpers read the Text children back, and a second fixture loads a RichText
 * from a skin built in memory.
 */
#include "framework/skin/elements/richtext/RichText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/richtext/RichTextFragment.h"
#include "framework/skin/elements/richtext/RichTextListener.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "tests/framework/skin/SkinBuilder.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestSurfaces.h"

namespace skin {

namespace {

// Opaque black for plain text and opaque blue for links and coloured runs, both with alpha 255.
const Color kBlack{0, 0, 0, 255};
const Color kBlue{0, 0, 255, 255};

// Fonts log as they are made: a device of the test's own takes the log.
class RichTextTest : public ::testing::Test {
protected:
    // Builds a font of the given size from a FontDesc; the link tests use the bold variant of the
    // same size as the pressed font.
    static Font tahoma(int size, bool bold = false) {
        FontDesc desc(u"Tahoma", size, 1);
        desc.bold = bold;
        return get_font(desc);
    }

    // Collects the Text children in child order; the dynamic_cast drops any child that is not a
    // Text, such as an inline picture node.
    static std::vector<Text*> fragments(const RichText& rich) {
        std::vector<Text*> out;
        for (const auto& child : rich.children) {
            if (auto* text = dynamic_cast<Text*>(child.get())) {
                out.push_back(text);
            }
        }
        return out;
    }

    // Joins the text of every fragment in child order, so it shows only what was laid out: line
    // feeds and the breaks between lines are not in it, and "one\ntwo" wrapped reads "onetwo".
    static WString text_of(const RichText& rich) {
        WString all;
        for (const Text* fragment : fragments(rich)) {
            all += fragment->text;
        }
        return all;
    }

    TempDevice device;
};

TEST_F(RichTextTest, LineFeedsWithoutWrapBecomeBlanksOnOneLine) {
    // Without wrap each line feed becomes a blank, so "one\n\ntwo" stays a single fragment on a
    // single line reading "one  two".
    RichText rich(RichTextFragments::remade);
    rich.append_text(u"one\n\ntwo", tahoma(10), tahoma(10), kBlack, nullptr);
    rich.place(300, 40);

    ASSERT_EQ(rich.lines().size(), 1u);
    // A line covers the children from first up to, not including, end; a difference of 1 means one
    // fragment holds all the text.
    EXPECT_EQ(rich.lines()[0].end - rich.lines()[0].first, 1);
    EXPECT_EQ(text_of(rich), u"one  two");
}

TEST_F(RichTextTest, WrapKeepsLineFeedsAsLineBreaks) {
    // With wrap the line feed ends the first line and is dropped from the fragments, giving two
    // lines and no blank in the joined text.
    RichText rich(RichTextFragments::remade);
    rich.set_wrap(true);
    rich.append_text(u"one\ntwo", tahoma(10), tahoma(10), kBlack, nullptr);
    rich.place(300, 40);

    ASSERT_EQ(rich.lines().size(), 2u);
    EXPECT_EQ(text_of(rich), u"onetwo");
}

TEST_F(RichTextTest, JustifySpreadsEveryLineButTheLastOverTheWidth) {
    RichText rich(RichTextFragments::remade);
    rich.set_wrap(true);
    rich.set_halign(HorizontalAlignment::JUSTIFY);
    rich.append_text(u"the quick brown fox jumps over the lazy dog and runs far away", tahoma(10),
                     tahoma(10), kBlack, nullptr);
    // 130 pixels is narrow enough for this sentence to need at least three lines, so there are
    // lines that are justified and one last line that is not.
    const int width = 130;
    rich.place(width, 200);

    const auto& lines = rich.lines();
    ASSERT_GE(lines.size(), 3u);
    for (size_t l = 0; l < lines.size(); ++l) {
        const RichTextLine& line = lines[l];
        // A justified line needs at least two fragments so that a gap can be stretched; only the
        // last line may hold a single one.
        ASSERT_GE(line.end - line.first, l + 1 < lines.size() ? 2 : 1) << "line " << l;
        const Node& first = *rich.children[static_cast<size_t>(line.first)];
        const Node& last = *rich.children[static_cast<size_t>(line.end - 1)];
        EXPECT_EQ(first.x, 0) << "line " << l;
        if (l + 1 < lines.size()) {
            // Every line but the last is spread so that its last fragment's right edge lands
            // exactly on the width, 130.
            EXPECT_EQ(last.x + last.width, width) << "line " << l;
        } else {
            // The last line keeps its natural width, the one its RichTextLine reports.
            EXPECT_EQ(last.x + last.width, line.width) << "the last line stays packed";
        }
    }
}

TEST_F(RichTextTest, AlignmentPlacesTheLineAndTheBlock) {
    struct Case {
        const char* name;
        HorizontalAlignment halign;
        VerticalAlignment valign;
        bool want_right, want_bottom;
    };
    using H = HorizontalAlignment;
    using V = VerticalAlignment;
    // Left and top put the word at 0,0; right and bottom put its far corner on the 200 by 100 box,
    // at 200 minus its width and 100 minus its height.
    const Case cases[] = {
        {"left top", H::LEFT, V::TOP, false, false},
        {"right bottom", H::RIGHT, V::BOTTOM, true, true},
    };
    for (const Case& c : cases) {
        RichText rich(RichTextFragments::remade);
        rich.set_halign(c.halign);
        rich.set_valign(c.valign);
        rich.append_text(u"word", tahoma(10), tahoma(10), kBlack, nullptr);
        rich.place(200, 100);
        const Text& word = *fragments(rich).at(0);
        EXPECT_EQ(word.x, c.want_right ? 200 - word.width : 0) << c.name;
        EXPECT_EQ(word.y, c.want_bottom ? 100 - word.height : 0) << c.name;
        // Makes sure the word was measured; with a zero width the right-aligned x would come out
        // as 200 rather than testing a real offset.
        EXPECT_GT(word.width, 0) << c.name;
    }
}

TEST_F(RichTextTest, AnInlineElementThatDoesNotFitStartsANewLine) {
    RichText rich(RichTextFragments::remade);
    rich.set_wrap(true);
    rich.set_halign(HorizontalAlignment::LEFT);
    rich.append_text(u"smile", tahoma(10), tahoma(10), kBlack, nullptr);
    auto picture = std::make_unique<Node>();
    picture->set_design_size(Point{30, 30});
    picture->anchor_y = LayoutMode::CENTER;
    Node* inline_picture = picture.get();
    rich.add_child_run(std::move(picture));
    // The width of "smile" alone; 10 pixels more leaves no room for the 30 pixel wide picture on
    // the same line.
    const int text_width = tahoma(10).measure(u"smile", -1, nullptr).width;
    rich.place(text_width + 10, 100);

    // The picture wraps to the start of the second line at its design size, and that line is as
    // tall as the picture.
    ASSERT_EQ(rich.lines().size(), 2u);
    EXPECT_EQ(inline_picture->x, 0);
    EXPECT_EQ(inline_picture->width, 30);
    EXPECT_EQ(inline_picture->height, 30);
    EXPECT_EQ(rich.lines()[1].height, 30);
}

TEST_F(RichTextTest, AnInlineElementComesLastAndRelaysOutTheAncestors) {
    Node parent;
    // Kept fragments, placed inside a parent, so the test can see add_child_run mark the layout of
    // an ancestor as pending.
    auto owned = std::make_unique<RichText>(RichTextFragments::kept);
    RichText& rich = *owned;
    parent.insert_child(std::move(owned), 0);
    rich.append_text(u"text", tahoma(10), tahoma(10), kBlack, nullptr);
    parent.place(200, 40);
    // The first place must leave nothing pending, or the check after add_child_run would prove
    // nothing.
    ASSERT_FALSE(parent.layout_pending);

    auto picture = std::make_unique<Node>();
    const Node* inline_picture = picture.get();
    rich.add_child_run(std::move(picture));
    EXPECT_TRUE(parent.layout_pending);
    // The new element is the last run, as an inline run, and after the next layout it is also the
    // last child.
    EXPECT_EQ(rich.runs().back()->kind, RichTextRun::inline_run);
    parent.place(200, 40);
    EXPECT_EQ(rich.children.back().get(), inline_picture);
}

TEST_F(RichTextTest, GrowMeasuresTheContent) {
    RichText rich(RichTextFragments::remade);
    rich.set_wrap(true);
    // A design size smaller than the text, so the ranges show whether the content or the design
    // size is counted.
    rich.set_design_size(Point{10, 5});
    rich.append_text(u"alpha beta gamma delta", tahoma(10), tahoma(10), kBlack, nullptr);
    rich.place(60, 10);
    const Node::Range flat_width = rich.width_range();
    const Node::Range flat_height = rich.height_range();
    // Without grow the ranges report the design size, 10 by 5, although the text needs more.
    EXPECT_EQ(flat_width.preferred, 10) << "without grow only the design size counts";
    EXPECT_EQ(flat_height.preferred, 5);

    rich.set_grow(true);
    rich.place(60, 10);
    const int one_line = tahoma(10).measure(u"alpha beta gamma delta", -1, nullptr).width;
    // With grow the width range is the width of the whole text on one line, even though place
    // wrapped it at 60.
    EXPECT_EQ(rich.width_range().minimum, one_line);
    EXPECT_EQ(rich.width_range().preferred, one_line);
    int lines_height = 0;
    for (const RichTextLine& line : rich.lines()) {
        lines_height += line.height;
    }
    EXPECT_GT(rich.lines().size(), 1u);
    // The height range is the sum of the heights of the lines wrapped at 60, and there is more
    // than one line.
    EXPECT_EQ(rich.height_range().minimum, lines_height);
    EXPECT_EQ(rich.height_range().preferred, lines_height);
}

TEST_F(RichTextTest, FittingShrinksTheFontsDownToTheFloor) {
    struct Case {
        const char* name;
        int fit_height;
        int height;
        int want_size;
    };
    // The base size is 14 and fit_height is the smallest size allowed: 200 pixels fit at 14, 2
    // pixels fit at no size so the fonts stop at 8, and a fit_height of 0 or below falls back to
    // kMinimumFitSize.
    const Case cases[] = {
        {"fits at the base size", 8, 200, 14},
        {"does not fit even at 8", 8, 2, 8},
        {"fit_height 0 stops at the smallest size", 0, 1, kMinimumFitSize},
        {"negative fit_height too", -7, 1, kMinimumFitSize},
    };
    for (const Case& c : cases) {
        RichText rich(RichTextFragments::remade);
        rich.set_font(tahoma(14));
        rich.set_fit_height(c.fit_height);
        rich.set_text(u"some text to fit");
        rich.place(400, c.height);
        // size_delta counts the steps down from the base size, so stopping at 8 gives 14 - 8 = 6.
        EXPECT_EQ(rich.size_delta(), 14 - c.want_size) << c.name;
        const Text& fragment = *fragments(rich).at(0);
        // The fragment's font carries the fitted size, not only the delta.
        EXPECT_EQ(fragment.font.desc().size, c.want_size) << c.name;
    }
}

TEST_F(RichTextTest, FittingFindsASizeThatFits) {
    RichText rich(RichTextFragments::remade);
    rich.set_font(tahoma(14));
    rich.set_fit_height(8);
    rich.set_wrap(true);
    rich.set_text(u"a longer text that needs a few lines at any of these sizes");
    // Three lines of the size 11 font, which is below the base size 14, so the text must shrink to
    // fit.
    const int height = 3 * tahoma(11).measure(u"x", -1, nullptr).height;
    rich.place(150, height);

    // The fitted size lies between the floor 8 and below the base 14, and its wrapped lines fit
    // within the height.
    const int size = 14 - rich.size_delta();
    EXPECT_LT(size, 14);
    EXPECT_GE(size, 8);
    int total = 0;
    for (const RichTextLine& line : rich.lines()) {
        total += line.height;
    }
    EXPECT_LE(total, height);
}

// Records every clicked link text; when replace is set it replaces that rich text's content from
// inside the callback, while the release is still being handled.
class Clicks : public RichTextListener {
public:
    void on_link_clicked(const WString& text) override {
        clicked.push_back(text);
        if (replace) {
            replace->set_text(u"gone");
        }
    }
    std::vector<WString> clicked;
    RichText* replace{nullptr};
};

// Builds a pointer event at a point; only the cancelled case sets cancelled.
PointerEvent pointer(Point at, bool pressed, bool cancelled = false) {
    PointerEvent event;
    event.x = at.x;
    event.y = at.y;
    event.pressed = pressed;
    event.cancelled = cancelled;
    return event;
}

// The centre of a node's rectangle, rounded down by integer division.
Point centre(const Node& node) {
    return {node.x + node.width / 2, node.y + node.height / 2};
}

TEST_F(RichTextTest, LinkPiecesShowThePressedFontAndReportClicks) {
    enum class Release { same_piece, other_piece, outside, cancelled, replacing_listener };
    struct Case {
        const char* name;
        Release release;
        bool want_click;
    };
    // A click is reported only when the release lands on the piece that was pressed and is not
    // cancelled; a release on another piece of the same link does not count.
    const Case cases[] = {
        {"release on the pressed piece", Release::same_piece, true},
        {"release on another piece of the link", Release::other_piece, false},
        {"release outside", Release::outside, false},
        {"cancelled release", Release::cancelled, false},
        {"listener replaces the content", Release::replacing_listener, true},
    };
    const Font normal = tahoma(10);
    const Font pressed = tahoma(10, true);
    for (const Case& c : cases) {
        RichText rich(RichTextFragments::remade);
        rich.set_halign(HorizontalAlignment::JUSTIFY);
        Clicks clicks;
        rich.append_text(u"call ", normal, normal, kBlack, nullptr);
        // The link uses the bold font as its pressed font and reports clicks to the Clicks
        // listener.
        rich.append_text(u"555 1234", normal, pressed, kBlue, &clicks);
        rich.place(300, 40);
        auto pieces = fragments(rich);
        // Laid out at 300, the plain text makes one fragment and the link two, at indexes 1 and 2.
        ASSERT_EQ(pieces.size(), 3u) << c.name;
        auto* first = dynamic_cast<RichTextFragment*>(pieces[1]);
        auto* second = dynamic_cast<RichTextFragment*>(pieces[2]);
        ASSERT_TRUE(first && second) << c.name;
        // Plain text is a Text but not a RichTextFragment; only link runs make RichTextFragment
        // pieces.
        EXPECT_EQ(dynamic_cast<RichTextFragment*>(pieces[0]), nullptr) << "plain text";

        // A press on a link piece is handled and switches every piece of that link to the pressed
        // font, not just the one under the pointer.
        EXPECT_TRUE(rich.on_pointer_button(pointer(centre(*first), true))) << c.name;
        EXPECT_EQ(first->font, pressed) << c.name;
        EXPECT_EQ(second->font, pressed) << c.name << ": the whole link shows pressed";

        Point at = centre(*first);
        if (c.release == Release::other_piece) {
            at = centre(*second);
        } else if (c.release == Release::outside) {
            at = Point{first->x - 200, first->y};
        } else if (c.release == Release::replacing_listener) {
            clicks.replace = &rich;
        }
        // The release point and the cancelled flag come from the case; only the cancelled case
        // sets the flag.
        rich.on_pointer_button(pointer(at, false, c.release == Release::cancelled));
        const std::vector<WString> want =
            c.want_click ? std::vector<WString>{u"555 1234"} : std::vector<WString>{};
        EXPECT_EQ(clicks.clicked, want) << c.name;
        // The listener replaced the content with "gone", leaving one run, so the checks on the old
        // pieces are skipped here.
        if (c.release == Release::replacing_listener) {
            EXPECT_EQ(rich.runs().size(), 1u) << c.name;
            continue;
        }
        // In every other case the release, clicking or not, puts both pieces back into the normal
        // font.
        EXPECT_EQ(first->font, normal) << c.name;
        EXPECT_EQ(second->font, normal) << c.name;
    }
}

// A link in a slanted font is as wide as its advances, yet its last glyph's
// slant is not cut at the fragment's edge: the rich text draws the link just
// as the font draws the text alone, with either way of making fragments.
TEST_F(RichTextTest, ASlantedLinkDrawsItsLastGlyphWhole) {
    // A 20 point italic font, whose last glyph leans past its advance.
    FontDesc desc(u"Tahoma", 20, 1);
    desc.italic = true;
    const Font italic = get_font(desc);
    const WString link = u"www.ostrel.com/bistro";
    // Without an overhang the comparison below could not show whether the slant is clipped.
    ASSERT_GT(italic.ink_overhang(link), 0) << "the last glyph leans past its advance";
    // Both ways of making fragments must draw the same.
    for (const RichTextFragments fragments : {RichTextFragments::remade, RichTextFragments::kept}) {
        RichText rich(fragments);
        rich.set_halign(HorizontalAlignment::LEFT);
        rich.set_valign(VerticalAlignment::TOP);
        Clicks listener;
        rich.append_text(link, italic, italic, kBlue, &listener);
        rich.place(400, 60);
        ASSERT_EQ(rich.children.size(), 1u);
        const Node& piece = *rich.children[0];
        // The piece is exactly as wide as the text's advances, so the overhang lies past the
        // fragment's right edge.
        ASSERT_EQ(piece.width, italic.measure(link, -1, nullptr).width);

        RenderSurface drawn(Size{400, 60});
        rich.draw(drawn);
        RenderSurface alone(Size{400, 60});
        // The reference: the font draws the text by itself at the piece's position with the whole
        // surface as its bounds, so nothing clips the slant.
        italic.draw_text(alone, 0xFF0000, link, Point{piece.x, piece.y}, Size{400, 60},
                         HAlign::left, VAlign::top, TextEllipsis::none);
        // The two surfaces must match pixel for pixel.
        EXPECT_EQ(pixels_of(*drawn.surface()), pixels_of(*alone.surface()))
            << (fragments == RichTextFragments::kept ? "kept" : "remade");
    }
}

// A rich text too long for its rectangle ends as a wrapped text does: the
// lines that fit completely, then one ellipsis at the bottom instead of a
// line cut through; without "ellipsis" the cut line shows.
TEST_F(RichTextTest, WrappedEllipsisDrawsTheLinesThatFitAndOneEllipsisAtTheBottom) {
    // Twelve words, which wrap into four or more lines at 90 pixels.
    const WString words = u"one two three four five six seven eight nine ten eleven twelve";
    const Font font = tahoma(10);
    for (const RichTextFragments fragments : {RichTextFragments::remade, RichTextFragments::kept}) {
        const char* kind = fragments == RichTextFragments::kept ? "kept" : "remade";
        // Builds a fresh rich text for each call and returns its pixels together with a copy of
        // its lines.
        const auto render = [&](bool ellipsis, Size size) {
            RichText rich(fragments);
            rich.set_wrap(true);
            rich.set_ellipsis(ellipsis);
            rich.set_halign(HorizontalAlignment::LEFT);
            rich.set_valign(VerticalAlignment::TOP);
            // The ellipsis is drawn in the element's own font and colour.
            rich.set_font(font);
            rich.set_colour(kBlue);
            rich.append_text(words, font, font, kBlue, nullptr);
            rich.place(size.width, size.height);
            RenderSurface drawn(size);
            rich.draw(drawn);
            return std::make_pair(pixels_of(*drawn.surface()), rich.lines());
        };
        // 400 pixels hold every line, so the first line's height h can be read from a layout that
        // is not cut.
        const auto [tall, lines] = render(true, Size{90, 400});
        ASSERT_GE(lines.size(), 4u) << kind;
        // The next height holds two full lines and half of a third: with h = 12 it is 30 rows, the
        // last 6 of them through the third line.
        const int h = lines[0].height;
        // Room for two lines and a half: the third is cut.
        const Size size{90, 2 * h + h / 2};
        const auto [drawn, unused] = render(true, size);
        const auto [cut, unused_too] = render(false, size);
        RenderSurface mark(size);
        // The reference ellipsis, drawn by itself in the same font, colour and rectangle.
        draw_bottom_ellipsis(mark, font, kBlue, Point{0, 0}, size, HAlign::left);
        const std::vector<uint16_t> ellipsis = pixels_of(*mark.surface());

        // Copies the pixel rows from first up to, not including, last out of a row-major buffer
        // that is size.width pixels wide.
        const auto rows = [&](const std::vector<uint16_t>& pixels, int first, int last) {
            return std::vector<uint16_t>(pixels.begin() + first * size.width,
                                         pixels.begin() + last * size.width);
        };
        // The two lines that fit draw the same with or without ellipsis; below them the ellipsis
        // version shows only the ellipsis, while the other shows the cut third line.
        EXPECT_EQ(rows(drawn, 0, 2 * h), rows(cut, 0, 2 * h)) << kind;
        EXPECT_EQ(rows(drawn, 2 * h, size.height), rows(ellipsis, 2 * h, size.height)) << kind;
        EXPECT_NE(rows(drawn, 2 * h, size.height), rows(cut, 2 * h, size.height)) << kind;
        // When the text fits, turning the ellipsis on changes no pixel.
        EXPECT_EQ(render(false, Size{90, 400}).first, tall)
            << kind << ": a text that fits draws no ellipsis";
    }
}

TEST_F(RichTextTest, KeptFragmentsSurviveLayouts) {
    RichText rich(RichTextFragments::kept);
    // Made with kept fragments, the rich text reports that it reuses them.
    EXPECT_TRUE(rich.reuses_fragments());
    rich.set_wrap(true);
    rich.set_halign(HorizontalAlignment::LEFT);
    rich.append_text(u"alpha beta", tahoma(10), tahoma(10), kBlack, nullptr);
    rich.place(1000, 40);
    ASSERT_EQ(fragments(rich).size(), 1u);
    // At 1000 pixels one fragment holds both words; its pointer is kept to check that later
    // layouts reuse it.
    Text* kept = fragments(rich)[0];
    EXPECT_EQ(kept->text, u"alpha beta");

    const int alpha = tahoma(10).measure(u"alpha", -1, nullptr).width;
    // Two pixels wider than "alpha" forces "beta" onto a second line.
    rich.place(alpha + 2, 40);
    auto narrow = fragments(rich);
    ASSERT_EQ(narrow.size(), 2u);
    // The same first fragment now holds only "alpha" and is resized to that word's width.
    EXPECT_EQ(narrow[0], kept) << "the first fragment is reused";
    EXPECT_EQ(narrow[0]->text, u"alpha");
    EXPECT_EQ(narrow[0]->design_size.x, alpha);
    EXPECT_EQ(narrow[1]->text, u"beta");

    Text* second = narrow[1];
    // The dirty flag is cleared by hand, so the check below sees whether the next layout marks the
    // fragment again.
    second->dirty = false;
    rich.invalidate_layout();
    // Only the x axis is laid out, yet the second fragment already sits below the first, so kept
    // fragments are placed on both axes while breaking.
    rich.set_x(0, alpha + 2);
    EXPECT_EQ(fragments(rich)[1], second);
    EXPECT_FALSE(second->dirty) << "an unchanged fragment is left alone";
    EXPECT_EQ(second->y, narrow[0]->y + narrow[0]->height);

    // Widening again rejoins the words; the fragment no longer needed is removed and the first one
    // still holds the text.
    rich.place(1000, 40);
    ASSERT_EQ(fragments(rich).size(), 1u) << "the fragment left over goes";
    EXPECT_EQ(fragments(rich)[0], kept);
}

// A list row's rich text is laid out again whenever the row moves or its
// content is redrawn: once its fragments exist, that costs no allocation.
TEST_F(RichTextTest, KeptFragmentsAreLaidOutAndDrawnAgainWithoutAllocating) {
    RichText rich(RichTextFragments::kept);
    rich.set_wrap(true);
    rich.set_halign(HorizontalAlignment::JUSTIFY);
    rich.append_text(u"one two three four five six seven eight nine ten", tahoma(10), tahoma(10),
                     kBlack, nullptr);
    RenderSurface surface(Size{200, 120});
    // The first layout and draw make the fragments, before the counter starts.
    rich.place(120, 120);
    rich.draw(surface);
    // Counts allocations made while it lives, so only the loop below is measured.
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

// With kept fragments, clear keeps the runs it takes out: text appended
// after it shows in the same fragments, and draws as a rich text filled
// once with it draws, whatever the kept runs showed (other texts, links,
// colours, inline pictures).
TEST_F(RichTextTest, ContentAfterClearDrawsAsInAFreshRichText) {
    struct Piece {
        const char16_t* text;
        bool link;
        Color colour;
        // Below zero the piece is text.
        int picture;  // >= 0: an inline picture of that key instead of text
    };
    using Content = std::vector<Piece>;
    const Content plain = {{u"plain words that wrap over the lines", false, kBlack, -1}};
    const Content linked = {{u"see ", false, kBlack, -1},
                            {u"www.ostrel.com", true, kBlue, -1},
                            {u" now", false, kBlack, -1}};
    // Text runs around two inline pictures, keyed 1 and 2.
    const Content pictured = {{u"a ", false, kBlue, -1},
                              {u"", false, kBlack, 1},
                              {u" b", false, kBlack, -1},
                              {u"", false, kBlack, 2}};
    // The same two texts in swapped order, so a kept run that held the short text must now take
    // the long one.
    const Content short_first = {{u"a ", false, kBlack, -1}, plain[0]};
    const Content long_first = {plain[0], {u"a ", false, kBlack, -1}};
    struct Case {
        const char* name;
        Content first, second;
    };
    const Case cases[] = {
        {"plain, then linked", plain, linked},
        {"linked, then plain", linked, plain},
        {"pictured, then linked", pictured, linked},
        {"linked, then pictured", linked, pictured},
        {"plain, then pictured", plain, pictured},
        {"pictured, then pictured", pictured, pictured},
        {"a short run, then a long one in its place", short_first, long_first},
    };
    Clicks listener;
    // Appends the pieces in order; a picture first asks for the run kept under its key, and only
    // when none comes back is a new node made, 8 + 4 * key pixels wide and 12 high (key 2 gives 16
    // by 12), and added under that key.
    const auto fill = [&](RichText& rich, const Content& content) {
        for (const Piece& piece : content) {
            if (piece.picture >= 0) {
                if (!rich.reuse_child_run(piece.picture)) {
                    auto picture = std::make_unique<Node>();
                    picture->set_design_size(Point{8 + 4 * piece.picture, 12});
                    rich.add_child_run(std::move(picture), piece.picture);
                }
                continue;
            }
            rich.append_text(piece.text, tahoma(10), tahoma(10), piece.colour,
                             piece.link ? &listener : nullptr);
        }
    };
    // Lays the rich text out wrapped and left-aligned at 90 by 60 and returns the pixels it draws.
    const auto drawn = [&](RichText& rich) {
        rich.set_wrap(true);
        rich.set_halign(HorizontalAlignment::LEFT);
        rich.place(90, 60);
        RenderSurface surface(Size{90, 60});
        rich.draw(surface);
        return pixels_of(*surface.surface());
    };
    for (const Case& c : cases) {
        RichText reused(RichTextFragments::kept);
        fill(reused, c.first);
        drawn(reused);
        // The fragments of the first content, so the test can tell after the refill whether any of
        // them came back.
        const std::vector<Text*> before = fragments(reused);
        reused.clear();
        fill(reused, c.second);
        const auto reused_pixels = drawn(reused);
        RichText fresh(RichTextFragments::kept);
        fill(fresh, c.second);
        // The refilled rich text must draw and read exactly like a fresh one filled with the
        // second content alone.
        EXPECT_EQ(reused_pixels, drawn(fresh)) << c.name;
        EXPECT_EQ(text_of(reused), text_of(fresh)) << c.name;
        const std::vector<Text*> after = fragments(reused);
        // Counts the fragments after the refill that are the same objects as before it; at least
        // one must be.
        const auto kept = std::count_if(after.begin(), after.end(), [&](Text* fragment) {
            return std::find(before.begin(), before.end(), fragment) != before.end();
        });
        EXPECT_GT(kept, 0) << c.name << ": the fragments came back";
    }
}

// A list row filled again and again with texts of the same shape allocates
// nothing once its runs and fragments exist.
TEST_F(RichTextTest, FillingAgainAfterClearAllocatesNothing) {
    RichText rich(RichTextFragments::kept);
    rich.set_wrap(true);
    rich.set_halign(HorizontalAlignment::LEFT);
    Clicks listener;
    RenderSurface surface(Size{200, 120});
    const WString texts[] = {u"the first message of some length", u"another one",
                             u"and a third that is longer than the others"};
    // Each fill clears, then adds a text run, a link run and the picture kept under key 7, which
    // is only made the first time.
    const auto fill = [&](const WString& text) {
        rich.clear();
        rich.append_text(text, tahoma(10), tahoma(10), kBlack, nullptr);
        rich.append_text(u"www.ostrel.com", tahoma(10), tahoma(10), kBlue, &listener);
        if (!rich.reuse_child_run(7)) {
            auto picture = std::make_unique<Node>();
            picture->set_design_size(Point{10, 10});
            rich.add_child_run(std::move(picture), 7);
        }
        rich.place(120, 120);
        rich.draw(surface);
    };
    // Twice, so that every fragment has held the longest piece it takes.
    for (int round = 0; round < 2; ++round) {
        for (const WString& text : texts) {
            fill(text);
        }
    }
    // After the warm-up rounds, three more rounds of clear, fill, layout and draw must not
    // allocate at all.
    const AllocationCounter counter;
    for (int round = 0; round < 3; ++round) {
        for (const WString& text : texts) {
            fill(text);
        }
    }
    EXPECT_EQ(counter.count(), 0u);
    // One run each for the text, the link and the picture; the last fill used the third text,
    // which run 0 holds.
    ASSERT_EQ(rich.runs().size(), 3u);
    EXPECT_EQ(rich.runs()[0]->text, texts[2]);
}

// Kept runs are taken again in any order: once one run has laid out a long
// text, a run that only ever held a short one takes a long one without
// growing, the first time too.
TEST_F(RichTextTest, AKeptRunTakesTheLongestTextLaidOutSoFarWithoutAllocating) {
    RichText rich(RichTextFragments::kept);
    rich.set_wrap(true);
    rich.set_halign(HorizontalAlignment::LEFT);
    RenderSurface surface(Size{120, 120});
    const WString long_text = u"a longer text that wraps over three lines or more here";
    // Clears, then appends two text runs in the given order, lays them out and draws them.
    const auto fill = [&](const WString& first, const WString& second) {
        rich.clear();
        rich.append_text(first, tahoma(10), tahoma(10), kBlack, nullptr);
        rich.append_text(second, tahoma(10), tahoma(10), kBlack, nullptr);
        rich.place(120, 120);
        rich.draw(surface);
    };
    // Twice, so that the element's own lists of kept runs exist.
    fill(u"short ", long_text);
    fill(u"short ", long_text);
    const AllocationCounter counter;
    // The first run now takes the long text for the first time, and it still must not allocate.
    fill(long_text, u"short ");
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(rich.runs().at(0)->text, long_text);
    EXPECT_GT(rich.lines().size(), 2u);
}

TEST_F(RichTextTest, OnlyKeptFragmentsArePlacedAcrossWhileBreaking) {
    struct Case {
        const char* name;
        RichTextFragments fragments;
        bool want_placed;
    };
    // With set_x alone, kept fragments are already at their right-aligned x, while remade ones
    // stay at 0 until set_y has run.
    const Case cases[] = {
        {"kept fragments", RichTextFragments::kept, true},
        {"remade fragments are placed both ways after the fitting", RichTextFragments::remade,
         false},
    };
    for (const Case& c : cases) {
        RichText rich(c.fragments);
        rich.set_halign(HorizontalAlignment::RIGHT);
        rich.append_text(u"word", tahoma(10), tahoma(10), kBlack, nullptr);
        rich.set_x(0, 200);
        const Text& word = *fragments(rich).at(0);
        EXPECT_EQ(word.x, c.want_placed ? 200 - word.design_size.x : 0) << c.name;
        rich.set_y(0, 40);
        // After set_y both modes put the word's right edge on 200.
        EXPECT_EQ(word.x, 200 - word.design_size.x) << c.name;
    }
}

TEST_F(RichTextTest, KeptFragmentsHaveNoFitting) {
    RichText rich(RichTextFragments::kept);
    rich.set_font(tahoma(14));
    rich.set_fit_height(8);
    rich.set_text(u"some text to fit");
    // At a height of 2 a remade rich text would shrink its fonts to the floor of 8; with kept
    // fragments the delta stays 0.
    rich.place(400, 2);
    EXPECT_EQ(rich.size_delta(), 0);
}

// Rich text loaded from a skin with the toolkit's kinds.
class RichTextSkinTest : public RichTextTest {
protected:
    // Builds a skin whose nodes name their strings by index into string_values (0 "richtext", 1
    // "node", 2 "picture", 3 "greeting", 4 "JUSTIFY", 5 "BOTTOM", 6 "justify"), writes it to the
    // test device, loads it and returns the screen's first child as a RichText.
    RichText& load(SkinNode rich_node) {
        SkinBuilder skin;
        skin.string_values = {u"richtext", u"node",   u"picture", u"greeting",
                              u"JUSTIFY",  u"BOTTOM", u"justify"};
        SkinNode root;
        root.children = {rich_node};
        skin.sections = {{u"Screen", root}};
        device.write_file("Skins/Test.skin", skin.build());
        EXPECT_TRUE(properties.load_skin(u"\\Skins\\Test.skin", ScreenInfo{}));
        // The entry is set after load_skin and before the screen loads, so a text key of
        // "greeting" is translated to it.
        properties.entries[u"greeting"] = u"Hello there";
        EXPECT_TRUE(screen.load_from_skin(properties, u"Screen"));
        return dynamic_cast<RichText&>(*screen.children.at(0));
    }

    BuiltinKinds kinds;
    Properties properties;
    Node screen;
};

TEST_F(RichTextSkinTest, LoadsItsKeys) {
    SkinNode node;
    // Values by index: type "richtext", text "greeting", halign "JUSTIFY" and valign "BOTTOM".
    node.strings = {{u"type", 0}, {u"text", 3}, {u"halign", 4}, {u"valign", 5}};
    node.ints = {{u"grow", 1}, {u"wrap", 2}, {u"fit_height", 9}, {u"ellipsis", 1}};
    node.colors = {{u"color", {1, 2, 3}}};
    RichText& rich = load(node);

    EXPECT_TRUE(rich.grow());
    EXPECT_TRUE(rich.wrap());
    EXPECT_TRUE(rich.ellipsis());
    EXPECT_EQ(rich.halign(), HorizontalAlignment::JUSTIFY);
    EXPECT_EQ(rich.valign(), VerticalAlignment::BOTTOM);
    // The skin's fit_height is kept only when fragments are remade; with kept fragments it reads
    // -1.
    EXPECT_EQ(rich.fit_height(), rich.reuses_fragments() ? -1 : 9);
    // The skin colour gets an alpha of 255, and the text run takes the same colour.
    EXPECT_EQ(rich.colour(), (Color{1, 2, 3, 255}));
    ASSERT_EQ(rich.runs().size(), 1u);
    EXPECT_EQ(rich.runs()[0]->text, u"Hello there") << "the key is translated";
    EXPECT_EQ(rich.runs()[0]->colour, (Color{1, 2, 3, 255}));
}

TEST_F(RichTextSkinTest, UnknownKeywordsAndMissingKeysGiveTheDefaults) {
    SkinNode node;
    // halign names the lowercase "justify", which is not recognised and so gives the default
    // CENTER.
    node.strings = {{u"type", 0}, {u"halign", 6}};
    RichText& rich = load(node);

    EXPECT_FALSE(rich.grow());
    EXPECT_FALSE(rich.wrap());
    EXPECT_FALSE(rich.ellipsis());
    EXPECT_EQ(rich.halign(), HorizontalAlignment::CENTER);
    EXPECT_EQ(rich.valign(), VerticalAlignment::VCENTER);
    EXPECT_EQ(rich.fit_height(), -1);
    EXPECT_TRUE(rich.runs().empty());
}

TEST_F(RichTextSkinTest, ClearKeepsTheSkinChildAndRemovesAllText) {
    SkinNode picture;
    // A skin child of type "node" with id "picture" and a 16 by 16 design size.
    picture.strings = {{u"type", 1}, {u"id", 2}};
    picture.points = {{u"design_size", {16, 16}}};
    SkinNode node;
    node.strings = {{u"type", 0}, {u"text", 3}};
    node.children = {picture};
    RichText& rich = load(node);
    Clicks clicks;
    rich.append_text(u"link", tahoma(10), tahoma(10), kBlue, &clicks);
    rich.add_child_run(std::make_unique<Node>());
    rich.place(300, 40);
    // Four runs and four children: the skin picture, the translated text, the link and the inline
    // node, in that order.
    ASSERT_EQ(rich.runs().size(), 4u);
    ASSERT_EQ(rich.children.size(), 4u);
    EXPECT_EQ(rich.children[0]->id, u"picture");

    // clear removes every text run and the added inline node but keeps the element run of the skin
    // child and that child itself.
    rich.clear();
    ASSERT_EQ(rich.runs().size(), 1u);
    EXPECT_EQ(rich.runs()[0]->kind, RichTextRun::element_run);
    ASSERT_EQ(rich.children.size(), 1u);
    EXPECT_EQ(rich.children[0]->id, u"picture");

    rich.set_text(u"again");
    rich.place(300, 40);
    EXPECT_EQ(text_of(rich), u"again");
    // The new text adds one fragment after the kept picture.
    EXPECT_EQ(rich.children.size(), 2u);
}

}  // namespace

}  // namespace skin

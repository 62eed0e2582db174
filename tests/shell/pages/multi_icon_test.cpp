/*
 * Drives the MultiIcon icon pages on a screen built from a skin, using simulated time. A pointer
 * clock in now_ms advances with press, move and release, and frames of 0.04 s tick the whole node
 * tree. Pages are filled from short word strings and read back through layout(), so each test
 * states its arrangement as text. The tests cover cell mapping, swipes, flicks and wrap-around,
 * and edit mode with lifting, dropping, page turns and deletion. They also cover saving, skin
 * checks, drawing, frame requests, the page dots and the bottom band.
 */
#include "shell/pages/MultiIcon.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/io/MemoryWriter.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/tree/KelmonExceptions.h"
#include "shell/app/ShellElementKinds.h"
#include "tests/framework/skin/elements/ElementTestSupport.h"
#include "tests/shell/pages/IconPagesSkin.h"
#include "tests/shell/pages/TestIcon.h"

namespace panemo {

namespace {

constexpr int kWidth = 240;
// The pages stand 20 pixels below the screen's top, 240 x 300, with a band
// of 30 under them for their bottom panel.
constexpr int kTop = 20;
constexpr int kBottom = 30;
// 20 + 300 + 30 = 350 rows. After place(), the pages get 350 - 20 - 30 = 300 of them, as
// PointsMapToCellsOfTheGrid asserts.
constexpr int kScreenHeight = kTop + 300 + kBottom;
// 240 / 60 = 4 columns and 300 / 60 = 5 rows, the grid that rebuild() sets.
constexpr int kCell = 60;  // 4 x 5 cells
// Seconds per tick. Thirteen frames make 0.52 s, enough for the hold that opens edit mode. One
// frame of a glide at 800 pixels a second moves 32 pixels.
constexpr double kFrame = 0.04;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;

// Each UTF-16 unit becomes one char, which keeps the text intact only for the ASCII names and
// digits these tests use.
std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

using icon_pages_skin::numbered;
using icon_pages_skin::Variant;

// Each test gets a screen loaded from a one-section skin. Tests that loop over cases call
// rebuild() for each case, so icons, grid and edit mode don't carry from one case into the next.
class IconPagesTest : public element_test::SkinTest {
protected:
    void SetUp() override {
        // screen() records its strings in skin through string_index while it builds the nodes, and
        // load() runs only after the section is complete.
        skin.sections = {{u"Screen", icon_pages_skin::screen(skin, kTop, kBottom)}};
        load();
        rebuild();
    }

    // A fresh screen from the skin: the pages empty, on a 4 x 5 grid.
    void rebuild() {
        ASSERT_TRUE(root.load_from_skin(properties, u"Screen"));
        // dynamic_cast yields null if the skin's page child is not a MultiIcon, and the next
        // assertion catches that.
        pages = dynamic_cast<MultiIcon*>(root.find_child(u"page"));
        ASSERT_NE(pages, nullptr);
        // 4 columns, 5 rows, 20 icons a page: one full grid per page.
        pages->set_grid(4, 5, 20);
        // Lays the tree out at 240 x 350. The pages' size and the arithmetic in cell() depend on
        // this layout.
        root.place(kWidth, kScreenHeight);
    }

    // Appends at the page's current end. The pages take ownership, and the returned pointer lets a
    // test inspect the icon's log and flags while the pages hold it.
    TestIcon* add(int page, const std::u16string& name, uint16_t colour = kBlue, int spill = 0) {
        auto icon = std::make_unique<TestIcon>(name, colour, spill);
        TestIcon* made = icon.get();
        pages->add_icon(page, pages->icon_count(page), std::move(icon));
        return made;
    }

    // Pages from words: "a _ b" is a page of a, an empty slot and b.
    void fill(const std::vector<std::string>& words) {
        for (size_t p = 0; p < words.size(); ++p) {
            const int page = static_cast<int>(p);
            // The page is made even when it stays empty.
            pages->add_icon(page, 0, nullptr);
            // Drops the placeholder at once, so the page starts with no slots before its words are
            // added.
            pages->remove_icon(page, 0);
            std::istringstream in(words[p]);
            for (std::string word; in >> word;) {
                if (word == "_") {
                    // An underscore becomes a null slot at the end, which layout() prints back as
                    // "_".
                    pages->add_icon(page, pages->icon_count(page), nullptr);
                } else {
                    add(page, std::u16string(word.begin(), word.end()));
                }
            }
        }
    }

    // "[a _ b] [c]": each page's slots, "_" for an empty one.
    std::string layout() const {
        std::string out;
        for (int p = 0; p < pages->page_count(); ++p) {
            out += p ? " [" : "[";
            for (int i = 0; i < pages->icon_count(p); ++i) {
                // The static_cast relies on every icon these tests add being a TestIcon; null
                // slots stay null and print as "_".
                const auto* icon = static_cast<const TestIcon*>(pages->icon_at(p, i));
                out += (i ? " " : "") + (icon ? narrow(icon->name) : std::string("_"));
            }
            out += "]";
        }
        return out;
    }

    // The centre of a cell of the grid, in the screen's coordinates.
    static Point cell(int index) {
        // Column is index % 4 and row is index / 4, shifted down by kTop into screen rows. For
        // example, cell(5) is (90, 110) and cell(13) is (90, 230).
        return {(index % 4) * kCell + kCell / 2, kTop + (index / 4) * kCell + kCell / 2};
    }

    // A press uses now_ms as it stands, so a release with after_ms 0 shares its timestamp.
    void press(Point at) { root.on_pointer_button(PointerEvent{at.x, at.y, now_ms, 0, true}); }
    void move(Point at, int after_ms) {
        // The clock advances before the event, so after_ms is the gap since the previous event,
        // the span over which swipe speed and tap length are judged.
        now_ms += after_ms;
        root.on_pointer_move(PointerEvent{at.x, at.y, now_ms, 0, false});
    }
    void release(Point at, int after_ms) {
        now_ms += after_ms;
        root.on_pointer_button(PointerEvent{at.x, at.y, now_ms, 0, false});
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            root.tick(kFrame);
        }
    }
    // 100 frames make 4 s of ticks, which these tests take as long enough for slides and glides to
    // come to rest.
    void settle() { frames(100); }
    // Held still for 0.52 s: edit mode opens on the last frame.
    void hold(Point at) {
        press(at);
        frames(13);
    }

    // Declared before root, so it is built before root and destroyed after it.
    KindRegistration shell_kinds{shell_element_kinds()};
    Node root;
    MultiIcon* pages{nullptr};
    int now_ms{1000};
};

TEST_F(IconPagesTest, PointsMapToCellsOfTheGrid) {
    ASSERT_EQ(pages->width, 240);
    ASSERT_EQ(pages->height, 300);
    struct Case {
        Point at;
        int cell;
    };
    // Points are in the pages' own coordinates, and points outside are clamped to the nearest edge
    // cell. (239, 299) is column 3, row 4, so 4 * 4 + 3 = 19. (60, 0) falls in cell 1, so a cell
    // owns its left edge. (500, -20) clamps to column 3, row 0.
    const Case cases[] = {{{239, 299}, 19}, {{-5, -5}, 0},  {{70, 70}, 5},   {{60, 0}, 1},
                          {{59, 59}, 0},    {{0, 240}, 16}, {{500, -20}, 3}, {{-9, 900}, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(pages->cell_at(c.at), c.cell) << c.at.x << "," << c.at.y;
    }
}

TEST_F(IconPagesTest, TheGridKeepsACellOfEachAtLeast) {
    struct Case {
        const char* name;
        int columns;
        int rows;
        int per_page;
        int far_cell;  // under (239, 299)
        int pages_for_three;
    };
    // Each count below 1 is raised to 1. With 0, 0, 0 the grid is one cell holding one icon, so
    // three icons need three pages. With one column the far point lands in row 4, which is cell 4.
    // With one row it lands in column 3, and 4 per page hold all three icons.
    const Case cases[] = {
        {"nothing at all", 0, 0, 0, 0, 3},
        {"no columns", -2, 5, 20, 4, 1},
        {"no rows", 4, 0, 4, 3, 1},
    };
    for (const Case& c : cases) {
        // A fresh screen for each case, since fill() adds to whatever pages already exist.
        rebuild();
        pages->set_grid(c.columns, c.rows, c.per_page);
        EXPECT_EQ(pages->cell_at({239, 299}), c.far_cell) << c.name;
        fill({"a b c"});
        EXPECT_EQ(pages->page_count(), c.pages_for_three) << c.name;
    }
}

TEST_F(IconPagesTest, ASlowSwipeSettlesOnTheNearestPage) {
    // A step of 48 pixels to the right, out of the dead zone, then steps of
    // 12, 100 ms apart: half a container width a second, no fling. The
    // strip is past its start after the first step and follows the finger
    // at half speed from there.
    struct Case {
        int steps;
        double position;
        double target;
        int page;
    };
    // With 8 steps, 48 px at full speed is 0.2 of the 240-pixel width, and 96 px at half speed
    // adds another 0.2. That gives -0.4, which rounds to page 0. With 16 steps the half-speed part
    // adds 0.4, giving -0.6. That rounds to -1, which settles as page 2 of three.
    const Case cases[] = {{8, -0.4, 0.0, 0}, {16, -0.6, -1.0, 2}};
    fill({"a", "b", "c"});
    for (const Case& c : cases) {
        // Each case starts at rest on page 0, so positions are measured from 0.
        pages->set_page(0);
        settle();
        Point at = cell(13);
        press(at);
        at.x += 48;
        move(at, 100);
        for (int i = 0; i < c.steps; ++i) {
            at.x += 12;
            move(at, 100);
        }
        EXPECT_NEAR(pages->position(), c.position, 1e-9) << c.steps;
        release(at, 0);
        EXPECT_EQ(pages->target(), c.target) << c.steps;
        settle();
        EXPECT_EQ(pages->current_page(), c.page) << c.steps;
    }
}

TEST_F(IconPagesTest, AFlickGoesOnePageOnwardInItsDirection) {
    struct Case {
        const char* name;
        int from_page;
        int start_x;
        int travel;    // pixels to the right, in 100 ms
        int still_ms;  // before letting go
        double position;
        double target;
    };
    // Position shifts by travel / 240, so 48 px is 0.2. A move of at least 24 px in 100 ms, one
    // width a second, flicks one page on from the starting page, in the finger's direction. At 23
    // px, or after 300 ms held still, the strip falls back to the nearest page.
    const Case cases[] = {
        {"finger moving left", 1, 120, -48, 0, 1.2, 2.0},
        {"finger moving right", 2, 20, 192, 0, 1.2, 1.0},
        {"one width a second", 1, 120, -24, 0, 1.1, 2.0},
        {"slower: the nearest page", 1, 120, -23, 0, 1.0 + 23.0 / 240, 1.0},
        {"held still before letting go", 1, 120, -48, 300, 1.2, 1.0},
    };
    fill({"a", "b", "c"});
    for (const Case& c : cases) {
        pages->set_page(c.from_page);
        settle();
        // Uses cell 17's row. The rightward case starts at x 20, so its 192 pixels end at 212,
        // still on the screen.
        const Point start{c.start_x, cell(17).y};
        const Point end{c.start_x + c.travel, start.y};
        press(start);
        move(end, 100);
        EXPECT_NEAR(pages->position(), c.position, 1e-9) << c.name;
        release(end, c.still_ms);
        EXPECT_EQ(pages->target(), c.target) << c.name;
    }
}

TEST_F(IconPagesTest, SetPageWrapsPastEitherEnd) {
    struct Case {
        int page;
        double position;  // at once
        double target;
        int shown;  // once settled
    };
    // Page 3 of three wraps to 0 but starts one page before it, at -1. Page -3 starts one page
    // after it, at +1. Page -1 keeps position 0 and aims at -1, which settles as page 2. An
    // in-range page only sets the target.
    const Case cases[] = {
        {3, -1.0, 0.0, 0}, {-3, 1.0, 0.0, 0}, {-1, 0.0, -1.0, 2}, {2, 0.0, 2.0, 2}};
    fill({"a", "b", "c"});
    for (const Case& c : cases) {
        pages->set_page(0);
        settle();
        pages->set_page(c.page);
        EXPECT_EQ(pages->position(), c.position) << c.page;
        EXPECT_EQ(pages->target(), c.target) << c.page;
        settle();
        EXPECT_EQ(pages->current_page(), c.shown) << c.page;
    }
}

TEST_F(IconPagesTest, HoldingAnIconOpensEditModeThenLiftsItTheNextFrame) {
    fill({"a b c"});
    settle();
    // b sits in cell 1, so the press at cell(1) reaches it at (30, 30), the cell's centre in b's
    // own coordinates.
    auto* b = static_cast<TestIcon*>(pages->icon_at(0, 1));
    press(cell(1));
    // Twelve frames make 0.48 s, short of the hold. The 13th frame reaches 0.52 s and opens edit
    // mode.
    frames(12);
    EXPECT_FALSE(pages->is_drag_mode());
    frames(1);
    ASSERT_TRUE(pages->is_drag_mode());
    // Opening edit mode cancels the press b heard, so b never gets a release and doesn't click.
    EXPECT_EQ(b->events, "press 30,30; cancel");
    EXPECT_EQ(pages->dragged_icon(), nullptr);
    EXPECT_TRUE(b->edit);
    // Edit mode appends one empty page, but nothing is lifted on the frame it opens.
    EXPECT_EQ(layout(), "[a b c] []");
    frames(1);
    EXPECT_EQ(pages->dragged_icon(), b);
    // One frame later b is lifted and leaves an empty slot where it stood.
    EXPECT_EQ(layout(), "[a _ c] []");
}

TEST_F(IconPagesTest, EditModeAddsNoPageBeyondTheTenth) {
    fill({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    hold(cell(5));
    ASSERT_TRUE(pages->is_drag_mode());
    // With ten pages, as many as there are dots, edit mode appends no empty page.
    EXPECT_EQ(pages->page_count(), 10);
}

TEST_F(IconPagesTest, ADropBehindTheLastIconLandsRightAfterIt) {
    fill({"a b c"});
    settle();
    hold(cell(0));
    frames(1);
    ASSERT_NE(pages->dragged_icon(), nullptr);
    // Cell 10 lies past c, so the gap moves to just after the last icon rather than to slot 10. No
    // arrangement change is counted while the finger moves.
    move(cell(10), 100);
    EXPECT_EQ(layout(), "[b c _] []");
    EXPECT_EQ(pages->arrangement_changes(), 0);
    release(cell(10), 100);
    EXPECT_EQ(layout(), "[b c a] []");
    EXPECT_EQ(pages->dragged_icon(), nullptr);
    EXPECT_EQ(pages->arrangement_changes(), 1) << "the owner saves the drop";
}

TEST_F(IconPagesTest, AFullPageTakingADroppedIconPassesItsLastOn) {
    // Four icons a page, so page 0 starts full.
    pages->set_grid(4, 5, 4);
    fill({"a b c d", "e"});
    pages->set_page(1);
    settle();
    // Lifts e, the only icon on page 1.
    hold(cell(0));
    frames(1);
    ASSERT_NE(pages->dragged_icon(), nullptr);
    // At the left side the view turns back to page 0, which makes room.
    const Point edge{5, cell(0).y};
    move(edge, 100);
    EXPECT_EQ(pages->target_page(), 0);
    // Page 0 opens a gap at its front for e and passes its last icon, d, to page 1, where e no
    // longer holds a slot. The trailing [] is edit mode's page.
    EXPECT_EQ(layout(), "[_ a b c] [d] []");
    release(edge, 100);
    EXPECT_EQ(layout(), "[e a b c] [d] []");
}

TEST_F(IconPagesTest, ADraggedIconTurnsOnePageEachTimeItReachesASide) {
    fill({"a", "b", "c"});
    settle();
    hold(cell(0));
    frames(1);
    ASSERT_NE(pages->dragged_icon(), nullptr);
    // Straight from one side to the other turns nothing: the icon has to
    // leave the sides first.
    struct Step {
        int x;
        double target;
    };
    // x 5 turns back to -1 (page 2 of three), and 8, still at the side, turns nothing more. After
    // 120 leaves the side, 230 turns on to 0 and 235 adds nothing. After the next exit, 225 turns
    // to 1, and 19, reached straight from the right side, turns nothing.
    const Step steps[] = {{5, -1.0},  {8, -1.0},  {120, -1.0}, {230, 0.0},
                          {235, 0.0}, {120, 0.0}, {225, 1.0},  {19, 1.0}};
    for (const Step& step : steps) {
        // Each move comes 50 ms after the last, on cell 5's row.
        move({step.x, cell(5).y}, 50);
        EXPECT_EQ(pages->target(), step.target) << step.x;
    }
}

TEST_F(IconPagesTest, AddingToAFullPagePassesItsLastSlotOn) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        int per_page;
        int page;
        int index;
        const char* after;
    };
    const std::vector<std::string> ten = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    // Three icons a page. A full page keeps x at the asked slot and moves its own last icon to the
    // end of the first page with room, searching from page 0, so in the third case e goes back to
    // page 0. With no room anywhere, the surplus opens a new page. Pages are created up to the one
    // named, and a page or index out of range is clamped.
    const Case cases[] = {
        {"room on the page", {"a b"}, 3, 0, 1, "[a x b]"},
        {"to the first page with room", {"a b c", "d"}, 3, 0, 0, "[x a b] [d c]"},
        {"an earlier page first", {"a b", "c d e"}, 3, 1, 0, "[a b e] [x c d]"},
        {"no room: a new page", {"a b c", "d e f"}, 3, 0, 3, "[a b c] [d e f] [x]"},
        {"pages up to the one named", {"a"}, 3, 2, 0, "[a] [] [x]"},
        {"an index past the end", {"a"}, 3, 0, 7, "[a x]"},
        {"a page below the first", {"a"}, 3, -4, 0, "[x a]"},
        {"the end of a full tenth page", ten, 1, 9, 1, "[a] [b] [c] [d] [e] [f] [g] [h] [i] [j]"},
        {"the start of a full tenth page", ten, 1, 9, 0,
         "[a] [b] [c] [d] [e] [f] [g] [h] [i] [x] [j]"},
    };
    for (const Case& c : cases) {
        rebuild();
        pages->set_grid(4, 5, c.per_page);
        fill(c.before);
        pages->add_icon(c.page, c.index, std::make_unique<TestIcon>(u"x"));
        // On ten full one-icon pages, x at index 1 of the tenth leaves the layout unchanged. x at
        // index 0 takes j's slot, and j moves to a page after it.
        EXPECT_EQ(layout(), c.after) << c.name;
    }
}

TEST_F(IconPagesTest, LeavingEditModeDropsEmptyPagesAndKeepsTheView) {
    fill({"", "a", "", "b"});
    pages->set_page(3);
    settle();
    // Cell 10 is an empty slot on page 3, so holding it opens edit mode with nothing lifted.
    hold(cell(10));
    frames(1);
    EXPECT_EQ(pages->dragged_icon(), nullptr);
    release(cell(10), 0);
    // Edit mode's extra page comes after the existing empty pages.
    EXPECT_EQ(layout(), "[] [a] [] [b] []");
    pages->stop_drag_mode();
    EXPECT_FALSE(pages->is_drag_mode());
    // Leaving edit mode removes every empty page, so b moves from page 3 to page 1, and the view
    // jumps to 1 at once instead of sliding.
    EXPECT_EQ(layout(), "[a] [b]");
    EXPECT_EQ(pages->position(), 1.0);
    EXPECT_EQ(pages->target(), 1.0);
    EXPECT_EQ(pages->current_page(), 1);
    EXPECT_FALSE(static_cast<TestIcon*>(pages->icon_at(1, 0))->edit);
}

TEST_F(IconPagesTest, AQuickTapOnTheDeleteCornerDeletes) {
    struct Case {
        const char* name;
        Point within;  // of cell 1
        int ms;
        const char* after;
    };
    // A press and release inside the delete square delete only when the release comes less than
    // 500 ms after the press: 499 ms deletes, 500 ms does not.
    const Case cases[] = {
        {"on the corner", {5, 5}, 100, "[a c] []"},
        {"just under half a second", {5, 5}, 499, "[a c] []"},
        {"half a second", {5, 5}, 500, "[a b c] []"},
        {"beside the corner", {30, 30}, 100, "[a b c] []"},
    };
    for (const Case& c : cases) {
        rebuild();
        fill({"a b c"});
        settle();
        // Holding and releasing cell 15, an empty slot, enters edit mode without lifting anything,
        // so the next press tests deletion alone.
        hold(cell(15));
        release(cell(15), 0);
        ASSERT_TRUE(pages->is_drag_mode()) << c.name;
        // Cell 1's top-left corner is (60, 20) on the screen. (5, 5) lies inside the 12-pixel
        // delete square and (30, 30) lies outside it.
        const Point at = Point{kCell, kTop} + c.within;
        press(at);
        release(at, c.ms);
        EXPECT_EQ(layout(), c.after) << c.name;
        EXPECT_EQ(pages->arrangement_changes(), std::string(c.after) == "[a c] []" ? 1 : 0)
            << c.name << ": the owner saves a deletion";
    }
}

TEST_F(IconPagesTest, APressedIconClicksUnlessTheFingerSwipes) {
    struct Case {
        const char* name;
        int travel;
        const char* heard;
    };
    // A small move still clicks: the move is passed on and the release follows. A 30-pixel move
    // leaves the dead zone, so the icon hears a cancel instead of a release.
    const Case cases[] = {
        {"a tap", 0, "press 30,30; release 30,30"},
        {"a tremble", 3, "press 30,30; move 33,30; release 33,30"},
        {"a swipe", 30, "press 30,30; move 60,30; cancel"},
    };
    for (const Case& c : cases) {
        rebuild();
        fill({"a b"});
        settle();
        auto* b = static_cast<TestIcon*>(pages->icon_at(0, 1));
        const Point at = cell(1);
        press(at);
        if (c.travel) {
            move(at + Point{c.travel, 0}, 100);
        }
        release(at + Point{c.travel, 0}, 100);
        EXPECT_EQ(b->events, c.heard) << c.name;
    }
}

TEST_F(IconPagesTest, SaveWritesEveryIconPageByPage) {
    // The empty slot between a and b is not saved, so b's record carries page 0 like a's. Records
    // come page by page, each one a four-byte page number and then the name, as TestIcon::save
    // writes them.
    fill({"a _ b", "c"});
    MemoryWriter out;
    ASSERT_TRUE(pages->save(out));
    const std::vector<uint8_t> want = {3, 0, 0, 0,              // icons, empty slots left out
                                       0, 0, 0, 0, 1, 'a', 0,   // page 0
                                       0, 0, 0, 0, 1, 'b', 0,   //
                                       1, 0, 0, 0, 1, 'c', 0};  // page 1
    EXPECT_EQ(out.bytes, want);
}

TEST_F(IconPagesTest, SaveLeavesOutTheLiftedIconAndStopsAtAFailure) {
    fill({"a b c"});
    settle();
    hold(cell(0));
    frames(1);
    ASSERT_NE(pages->dragged_icon(), nullptr);
    MemoryWriter lifted;
    ASSERT_TRUE(pages->save(lifted));
    // a is lifted, so the count is 2 and only b and c follow, at 7 bytes each.
    EXPECT_EQ(lifted.bytes.size(), 4u + 2 * 7);
    EXPECT_EQ(lifted.bytes[0], 2);

    // b is now the first icon to save, so its failure leaves only the count in the writer.
    static_cast<TestIcon*>(pages->icon_at(0, 1))->fail_save = true;
    MemoryWriter failed;
    EXPECT_FALSE(pages->save(failed));
    EXPECT_EQ(failed.bytes.size(), 4u) << "nothing after the failing record";
}

TEST_F(IconPagesTest, ASkinWithoutAChildThePagesNeedThrows) {
    struct Case {
        const char* name;
        Variant variant;
        std::u16string where;
        std::u16string id;
    };
    // Each case removes one child or gives it a plain node's kind, and loading must throw
    // NodeNotFound. The exception names the parent searched (where) and the child wanted (name). A
    // child of the wrong kind counts as missing.
    const Case cases[] = {
        {"bottom panel", {u"bottom_panel", u""}, u"page", u"bottom_panel"},
        {"first dot", {u"dot0", u""}, u"page", u"dot0"},
        {"last dot", {u"dot9", u""}, u"page", u"dot9"},
        {"a dot's state", {u"dot3/MultiIcon", u""}, u"dot3", u"MultiIcon"},
        {"a dot's number", {u"dot3/text", u""}, u"dot3", u"text"},
        {"a state of another kind", {u"", u"dot5/MultiIcon"}, u"dot5", u"MultiIcon"},
        {"a number of another kind", {u"", u"dot5/text"}, u"dot5", u"text"},
    };
    // All cases share one skin, each in its own section from Case0 to Case6, and the skin is
    // loaded once.
    skin.sections.clear();
    for (size_t i = 0; i < std::size(cases); ++i) {
        skin.sections.emplace_back(numbered(u"Case", i),
                                   icon_pages_skin::screen(skin, kTop, kBottom, cases[i].variant));
    }
    load();
    for (size_t i = 0; i < std::size(cases); ++i) {
        Node screen_node;
        try {
            screen_node.load_from_skin(properties, numbered(u"Case", i));
            // Reached only if loading returned without throwing.
            ADD_FAILURE() << cases[i].name << ": no throw";
        } catch (const kelmon::NodeNotFound& missing) {
            EXPECT_EQ(missing.where, cases[i].where) << cases[i].name;
            EXPECT_EQ(missing.name, cases[i].id) << cases[i].name;
        }
    }
}

TEST_F(IconPagesTest, PagesAreDrawnAsARingEachIconClippedToItsCell) {
    // Each page shows one icon, in its top-right cell, drawing 10 pixels
    // beyond it on every side.
    const uint16_t colours[] = {kRed, kGreen, kBlue};
    // Three empty slots and then x put each page's icon in slot 3, the top-right cell: x from 180
    // to 240, rows 20 to 80.
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < 3; ++i) {
            pages->add_icon(p, i, nullptr);
        }
        // A spill of 10 draws 10 pixels beyond the cell on each side.
        add(p, u"x", colours[p], 10);
    }
    struct Case {
        int page;
        uint16_t shown;
    };
    // -1 draws the last page where the first stood: left of the first page.
    const Case cases[] = {{0, kRed}, {1, kGreen}, {-1, kBlue}};
    for (const Case& c : cases) {
        pages->set_page(c.page);
        settle();
        // The surface covers only the rows above the band, so the bottom panel and dots stay out
        // of the drawing.
        auto surface = element_test::filled_surface(kWidth, kTop + 300, 0);
        root.draw(Canvas(surface.get()), Point{0, 0});
        // The painted area is exactly the cell, so the spill is clipped. The cell's centre pixel
        // at (210, 50) shows which page was drawn.
        EXPECT_EQ(element_test::painted_box(*surface, 0), "180,20 60x60") << c.page;
        EXPECT_EQ(surface->row(kTop + 30)[210], c.shown) << c.page;
    }
}

TEST_F(IconPagesTest, TheDraggedIconIsDrawnAboveTheOthers) {
    add(0, u"a", kRed);
    add(0, u"b", kBlue);
    settle();
    hold(cell(0));
    frames(1);
    ASSERT_NE(pages->dragged_icon(), nullptr);
    move(cell(1), 100);  // the lifted icon moves with the finger onto b
    auto surface = element_test::filled_surface(kWidth, kTop + 300, 0);
    root.draw(Canvas(surface.get()), Point{0, 0});
    // b's centre shows red, so the lifted a is drawn after b.
    EXPECT_EQ(surface->row(cell(1).y)[cell(1).x], kRed);
}

TEST_F(IconPagesTest, IconsGlideToTheirCells) {
    fill({"a b"});
    const auto* b = static_cast<const TestIcon*>(pages->icon_at(0, 1));
    frames(1);
    // b starts at grid_x 0 and moves 800 * 0.04 = 32 pixels in the first frame. The second frame
    // would reach 64, so it stops at 60.
    EXPECT_DOUBLE_EQ(b->grid_x, 800.0 * kFrame) << "800 pixels a second";
    EXPECT_EQ(b->width, kCell);
    EXPECT_EQ(b->height, kCell);
    frames(1);
    EXPECT_EQ(b->grid_x, kCell) << "stops on its cell";
    frames(1);
    EXPECT_EQ(b->grid_x, kCell);
}

TEST_F(IconPagesTest, OnlyMotionAndEditModeAskForFrames) {
    fill({"a b"});
    RenderSurface surface(Size{kWidth, kScreenHeight});
    // Draws, ticks once, then reports needs_redraw as it stands after that tick.
    const auto frame_dirty = [&] {
        root.draw(surface);
        root.tick(kFrame);
        return root.needs_redraw();
    };
    EXPECT_TRUE(frame_dirty()) << "b glides";
    settle();
    EXPECT_FALSE(frame_dirty()) << "at rest";
    // Cell 10 is empty, so this enters edit mode with nothing lifted.
    hold(cell(10));
    release(cell(10), 0);
    EXPECT_TRUE(frame_dirty()) << "edit mode wobbles";
    pages->stop_drag_mode();
    settle();
    EXPECT_FALSE(frame_dirty()) << "at rest again";
}

TEST_F(IconPagesTest, DotsShowThePagesAndTheCurrentOne) {
    struct Case {
        int pages;
        int page;
    };
    // With zero pages every dot is hidden. With twelve pages added, all ten dots show and none is
    // lit, since no dot has index 11.
    const Case cases[] = {{0, 0}, {3, 1}, {12, 11}};
    for (const Case& c : cases) {
        rebuild();
        for (int p = 0; p < c.pages; ++p) {
            add(p, u"x");
        }
        pages->set_page(c.page);
        settle();
        for (int i = 0; i < MultiIcon::kMaxPages; ++i) {
            const std::u16string id = numbered(u"dot", static_cast<size_t>(i));
            Node* dot = root.find_child(id);
            ASSERT_NE(dot, nullptr);
            EXPECT_EQ(dot->visible, i < c.pages) << c.pages << " pages, dot " << i;
            auto* number = dynamic_cast<Text*>(dot->find_child(u"text"));
            ASSERT_NE(number, nullptr);
            // Each dot's text is its 1-based number, whether or not the dot is shown.
            EXPECT_EQ(narrow(number->text), std::to_string(i + 1));
            if (i < c.pages) {
                auto* state = dynamic_cast<MultiNode*>(dot->find_child(u"MultiIcon"));
                // State 1 marks the current page's dot and 0 the others.
                EXPECT_EQ(state->current, i == c.page ? 1 : 0) << c.pages << " pages, dot " << i;
            }
        }
    }
}

TEST_F(IconPagesTest, TheBottomPanelComesAndGoesWithItsBand) {
    TestIcon* a = add(0, u"a");
    Node* panel = root.find_child(u"bottom_panel");
    ASSERT_NE(panel, nullptr);
    struct Case {
        bool visible;
        int height;
    };
    // Hidden, the band goes to the pages too: 300 + 30 = 330 rows. Shown, the pages stop above it
    // at 300.
    const Case cases[] = {{false, 300 + kBottom}, {true, 300}};
    for (const Case& c : cases) {
        pages->set_bottom_visible(c.visible);
        // place() runs again so the heights reflect the change.
        root.place(kWidth, kScreenHeight);
        EXPECT_EQ(panel->visible, c.visible);
        EXPECT_EQ(a->bottom, c.visible);
        EXPECT_EQ(pages->height, c.height) << c.visible;
        // Icons added after the change also get the current setting.
        EXPECT_EQ(add(0, u"b")->bottom, c.visible) << "an icon added later";
    }
}

TEST_F(IconPagesTest, ASmallerGridPassesTheSurplusOnAndNeverTakesItBack) {
    fill({"a b c d e", "f"});
    pages->set_grid(2, 2, 2);
    // Page 0 keeps a and b and passes its surplus on from the end, one icon at a time, to the
    // first later page with room. So e joins f, then d and c fill a new page.
    EXPECT_EQ(layout(), "[a b] [f e] [d c]");
    pages->set_grid(4, 5, 20);
    // A larger grid leaves icons where they are.
    EXPECT_EQ(layout(), "[a b] [f e] [d c]");
}

}  // namespace

}  // namespace panemo

// A list inside a panel scrolls within its own box: flung to its end it
// shows its last row above the panel's foot, where a button may lie, and a
// list whose box changes size keeps its rows in the new box. A list that
// grows with its rows is measured against the screen, but its rows end
// where its box ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/Picture.h"
#include "tests/framework/skin/elements/ElementTestSupport.h"
#include "tests/framework/skin/elements/vlist/VListTestSupport.h"

namespace skin {

using namespace vlist_test;

namespace {

constexpr int kBorderMin = 4;
constexpr int kBorderMax = 6;

// A list in a panel of the whole 480 x 640 screen: its box starts `above`
// pixels down and ends `below` pixels above the panel's foot (a button's
// room), as a list in a vertical table with a header and a button does.
class ListInPanel {
public:
    ListInPanel(FakeProvider& rows, bool grow, int above, int below) {
        auto owned = std::make_unique<VList>();
        list_ = owned.get();
        list_->grow = grow;
        list_->scroll_border_min = kBorderMin;
        list_->scroll_border_max = kBorderMax;
        list_->set_border_min(Point{0, above});
        list_->border_max = Point{0, below};
        panel_.insert_child(std::move(owned), 0);
        list_->set_provider(&rows);
    }

    VList& list() { return *list_; }
    const platform::Surface& surface() const { return *surface_; }

    // The panel's box changes (the screen turns): it is placed again.
    void resize(int new_height) {
        height_ = new_height;
        panel_.place(kWidth, height_);
    }

    // One frame as the form stack runs it: time passes, a pending layout
    // places the panel again, and the frame is drawn.
    void frame() {
        panel_.tick(kDt);
        if (panel_.layout_pending) {
            panel_.place(kWidth, height_);
        }
        panel_.draw(canvas_, Point{0, 0});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }

    // Flicks the rows up (toward the end) or down until the list rests at
    // that end.
    void fling_to(bool end) {
        const int middle = list_->y + list_->height / 2;
        for (int flick = 0; flick < 12; ++flick) {
            const int dy = end ? -60 : 60;
            list_->on_pointer_button(PointerEvent{100, middle, time_, 0, true});
            list_->on_pointer_move(PointerEvent{100, middle + dy, time_ + 50, 0, false});
            list_->on_pointer_button(PointerEvent{100, middle + dy, time_ + 50, 0, false});
            time_ += 1000;
            frames(150);
        }
    }

    // Taps the middle of the row bound to index; false when it is not in
    // the list's box (a finger cannot reach it there).
    bool tap_row(int index) {
        int top = list_->y + static_cast<int>(list_->scroll_position());
        for (const auto& row : list_->rows()) {
            const int shown = static_cast<int>(row.shown_height);
            if (row.node->index == index) {
                const int middle = top + shown / 2;
                if (middle < list_->y || middle >= list_->y + list_->height) {
                    return false;
                }
                list_->on_pointer_button(PointerEvent{100, middle, time_, 0, true});
                list_->on_pointer_button(PointerEvent{100, middle, time_ + 20, 0, false});
                time_ += 1000;
                frame();
                return true;
            }
            top += shown;
        }
        return false;
    }

    // Where the content's first row starts and its last row ends, in the
    // list's own coordinates, for rows all kRowHeight high.
    int content_top() const {
        return static_cast<int>(list_->scroll_position()) - (list_->row_above() + 1) * kRowHeight;
    }
    int content_bottom() const { return content_top() + list_->count() * kRowHeight; }
    // The band the rows scroll in.
    int view_top() const { return kBorderMin; }
    int view_bottom() const { return list_->height - kBorderMax; }

private:
    Node panel_;
    VList* list_{nullptr};
    int height_{kHeight};
    int time_{0};
    std::unique_ptr<platform::Surface> surface_ = element_test::filled_surface(kWidth, kHeight, 0);
    Canvas canvas_{surface_.get()};
};

class VListBoxTest : public VListTest {};

// Every row of a list whose box ends above the panel's foot can be reached:
// flung to its end the last row ends at the box's bottom border, wholly
// inside the box, and a tap there chooses it; flung back the first row is
// at the top border again.
TEST_F(VListBoxTest, FlungToItsEndTheLastRowEndsInsideItsOwnBox) {
    struct Case {
        const char* name;
        bool grow;
        int above;
        int below;
        int rows;
    };
    const Case cases[] = {
        {"growing, box of 340 in the screen's 640, 30 rows", true, 100, 200, 30},
        {"growing, box of 340, 8 rows (400 px)", true, 100, 200, 8},
        {"growing, box of 340, 7 rows (350 px)", true, 100, 200, 7},
        {"growing, box of 560 under a header, 13 rows", true, 80, 0, 13},
        {"growing, box of 140 at the foot, 4 rows", true, 500, 0, 4},
        {"plain, box of 340, 30 rows", false, 100, 200, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProvider rows;
        ListInPanel panel(rows, c.grow, c.above, c.below);
        panel.list().reset(c.rows);
        panel.frames(5);
        ASSERT_EQ(panel.list().height, kHeight - c.above - c.below);
        panel.fling_to(true);
        EXPECT_TRUE(panel.list().end_reached());
        EXPECT_EQ(panel.content_bottom(), panel.view_bottom()) << "the last row ends at the border";
        EXPECT_TRUE(panel.tap_row(c.rows - 1)) << "the last row lies in the box";
        EXPECT_EQ(rows.chosen, std::vector<int>{c.rows - 1});
        panel.fling_to(false);
        EXPECT_TRUE(panel.list().top_reached());
        EXPECT_EQ(panel.content_top(), panel.view_top()) << "the first row starts at the border";
        EXPECT_TRUE(panel.tap_row(0));
        EXPECT_EQ(rows.chosen, (std::vector<int>{c.rows - 1, 0}));
    }
}

// A list whose content fits its box does not scroll: its first row stays at
// the top border whatever the finger does.
TEST_F(VListBoxTest, AGrowingListThatFitsItsBoxStaysAtItsTop) {
    FakeProvider rows;
    ListInPanel panel(rows, true, 100, 200);
    panel.list().reset(6);  // 300 px in a view of 330
    panel.frames(5);
    for (const bool end : {true, false, true}) {
        panel.fling_to(end);
        EXPECT_EQ(panel.content_top(), panel.view_top()) << (end ? "flung up" : "flung down");
    }
}

// The screen turns while a list is shown: its box changes height, and its
// rows stay in the new box. A list that showed its first row at its top
// keeps it there (a menu reads from its top), also when its end was in
// view too, unless it keeps its end (a conversation's messages): that one
// keeps its last row at the bottom; one that showed its last row at its
// bottom keeps that; one in between keeps its first row's place as far as
// its content allows. Its scroll position ends in the range where no gap
// shows above its first row or below its last.
TEST_F(VListBoxTest, AResizedListKeepsItsRowsInItsNewBox) {
    enum class Shown { top, end, middle };
    struct Case {
        const char* name;
        bool grow;
        int rows;
        Shown shown;
        int new_height;  // of the panel, from 640
        bool keeps_end = false;
    };
    const Case cases[] = {
        {"growing, 8 rows at their top, lower", true, 8, Shown::top, 480},
        {"growing, 12 rows at their end, lower", true, 12, Shown::end, 480},
        {"growing, 12 rows at their end, taller", true, 12, Shown::end, 800},
        {"growing, 30 rows at their top, lower", true, 30, Shown::top, 480},
        {"growing, 30 rows at their end, lower", true, 30, Shown::end, 480},
        {"growing, 30 rows in the middle, lower", true, 30, Shown::middle, 480},
        {"growing, 30 rows at their end, taller", true, 30, Shown::end, 800},
        {"growing, 5 rows, all shown, lower", true, 5, Shown::top, 480},
        {"plain, 30 rows at their end, lower", false, 30, Shown::end, 480},
        {"plain, 30 rows at their end, taller", false, 30, Shown::end, 800},
        {"plain, 4 rows with room below, lower", false, 4, Shown::top, 480},
        {"plain, 8 rows with room below, lower", false, 8, Shown::top, 480},
        {"plain, 10 rows, the last cut by the bottom, lower", false, 10, Shown::top, 480},
        {"plain, 30 rows at their top, lower", false, 30, Shown::top, 480},
        {"plain keeping its end, 8 rows with room below, lower", false, 8, Shown::top, 480, true},
        {"plain keeping its end, 10 rows, the last cut, lower", false, 10, Shown::top, 480, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProvider rows;
        ListInPanel panel(rows, c.grow, 60, 100);
        panel.list().keeps_end = c.keeps_end;
        panel.list().reset(c.rows);
        panel.frames(5);
        if (c.shown == Shown::end) {
            panel.fling_to(true);
        } else if (c.shown == Shown::middle) {
            panel.list().scroll_to(10);
            panel.frames(5);
        }
        const int top_before = panel.content_top();
        const int bottom_gap_before = panel.view_bottom() - panel.content_bottom();
        panel.resize(c.new_height);
        panel.frames(60);
        ASSERT_EQ(panel.list().height, c.new_height - 160);
        const int content = c.rows * kRowHeight;
        const int view = panel.view_bottom() - panel.view_top();
        // No gap above the first row, none below the last unless the whole
        // content fits below the first.
        EXPECT_LE(panel.content_top(), panel.view_top());
        if (content >= view) {
            EXPECT_GE(panel.content_bottom(), panel.view_bottom());
        } else {
            EXPECT_EQ(panel.content_top(), panel.view_top());
        }
        if (c.keeps_end) {
            // The room below goes first; a cut last row stays as far cut.
            EXPECT_EQ(panel.view_bottom() - panel.content_bottom(), std::min(bottom_gap_before, 0))
                << "the last row kept its place";
        } else if (c.shown == Shown::top) {
            EXPECT_EQ(panel.content_top(), panel.view_top()) << "the first row kept its place";
        } else if (c.shown == Shown::end && content >= view) {
            EXPECT_EQ(bottom_gap_before, 0);
            EXPECT_EQ(panel.content_bottom(), panel.view_bottom()) << "the last row kept its place";
        } else if (c.shown == Shown::middle) {
            EXPECT_EQ(panel.content_top(), top_before) << "the rows kept their place";
        }
    }
}

// The keyboard highlight over a row cut by the list's top is cut there too:
// nothing of it covers what lies above the list (a menu's caption).
TEST_F(VListBoxTest, TheHighlightIsDrawnOnlyInsideTheListsBox) {
    constexpr uint16_t kInk = 0x07E0;
    FakeProvider rows;
    ListInPanel panel(rows, true, 100, 200);
    VList& list = panel.list();
    list.highlight = make_picture(element_test::filled_surface(4, 4, kInk));
    list.reset(30);
    panel.frames(5);
    // The finger moves the rows 25 px up: the first row is cut by the top.
    list.on_pointer_button(PointerEvent{100, 300, 0, 0, true});
    list.on_pointer_move(PointerEvent{100, 280, 10, 0, false});
    list.on_pointer_move(PointerEvent{100, 255, 20, 0, false});
    list.on_pointer_button(PointerEvent{100, 255, 1000, 0, false});
    panel.frames(5);
    ASSERT_LT(list.scroll_position(), 0.0);
    ASSERT_EQ(list.row_above(), -1);
    list.on_key(KeyEvent{KeyCode::Down, true, true});
    list.on_key(KeyEvent{KeyCode::Down, false, true});
    ASSERT_EQ(list.highlight_position(), 0.0) << "the cut row takes the highlight";
    panel.frame();
    EXPECT_EQ(panel.surface().row(list.y - 1)[kWidth / 2], 0) << "above the list";
    EXPECT_EQ(panel.surface().row(list.y)[kWidth / 2], kInk) << "the row's part in the list";
}

}  // namespace

}  // namespace skin

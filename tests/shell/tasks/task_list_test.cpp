/*
 * Drives the home screen's task list end to end. TaskWindows plants other programs' windows in the
 * device's window table, show_tasks posts the task icon's ShellEvent to the store, and the tests
 * then read or tap the FormTask's VList of TaskListElement rows. Each row holds columns() tasks,
 * filled left to right and then row by row, and titles() reads only the cells whose ptr is
 * visible. RefreshSpy counts store events with refresh_tasks set, which tells a test whether a
 * stop or close-all asked for a rebuild. Tests call run_for before checking anything that an
 * animation or tick changes.
 */
#include "shell/tasks/FormTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "shell/app/ZoomAnimation.h"
#include "shell/icons/SystemIcon.h"
#include "shell/tasks/TaskListElement.h"
#include "tests/shell/home/HomeScreenFixture.h"
#include "tests/shell/tasks/TaskWindows.h"
#include "tests/support/ReboundRows.h"
#include "tests/support/TestSurfaces.h"

namespace panemo {

namespace {

// Counts the store's events that ask the task list to rebuild.
class RefreshSpy : public DocumentListener<ShellEvent> {
public:
    // refresh_tasks adds 0 or 1, so events that do not ask for a rebuild leave the count
    // unchanged.
    void on_document_refresh(const ShellEvent& event) override { refreshes += event.refresh_tasks; }
    int refreshes{0};
};

// The home screen with other programs' windows on the device; the task list
// opens from the task icon's event and is used by taps.
class TaskListTest : public HomeScreenTest {
protected:
    void open_tasks() {
        open();
        show_tasks();
    }
    // The task icon's event, as a tap on it posts it.
    void show_tasks() {
        // A new spy is made on each opening, so its count starts from zero at every show.
        spy = std::make_unique<RefreshSpy>();
        ShellEvent event;
        event.open_tasks = true;
        // The tap point; the list's zoom animation is centred on it, as the first test checks with
        // (60, 400).
        event.x = 60;
        event.y = 400;
        store->notify(event);
        run_for(600);
        // The form must be on top before any test reads its rows; the 600 ms run lets the opening
        // finish.
        ASSERT_EQ(app().top_form(), &tasks());
    }
    void TearDown() override {
        spy.reset();
        HomeScreenTest::TearDown();
    }

    FormTask& tasks() { return form->task_list(); }
    TaskListElement& row(int r) {
        // item_at hands back a generic list item; the cast checks that it is really a task row,
        // and a failure reports the row number.
        auto* row = dynamic_cast<TaskListElement*>(tasks().list()->item_at(r));
        EXPECT_NE(row, nullptr) << "row " << r;
        return *row;
    }
    const TaskListElement::Cell& cell(int r, int c) { return row(r).cell(c); }
    std::vector<WString> titles(int r) {
        std::vector<WString> seen;
        for (int c = 0; c < tasks().columns(); ++c) {
            // Only cells whose ptr is visible are counted, so the empty trailing cells of a short
            // last row are left out.
            if (cell(r, c).ptr->visible) {
                seen.push_back(cell(r, c).text->text);
            }
        }
        return seen;
    }

    // A tap in the middle of a node of the form.
    void tap(const Node& node) { tap_at(node.x + node.width / 2, node.y + node.height / 2); }
    // A tap in the middle of a node of row r: rows lie one below the other
    // from the list's scroll position.
    void tap(int r, const Node& node) {
        // Node coordinates are relative to their row, so the row's top is found first and the
        // list's own origin is added.
        const VList& list = *tasks().list();
        // The top starts at list.y plus scroll_position() and grows by each shown row above r;
        // with list.y 50, no scroll and rows 100 high, row 2 starts at 250.
        int top = static_cast<int>(list.y + list.scroll_position());
        for (const VList::Row& shown : list.rows()) {
            // Rows are matched by their bound index, not by their place in rows(), because the
            // list reuses row objects.
            if (shown.node->index == r) {
                break;
            }
            top += static_cast<int>(shown.shown_height);
        }
        tap_at(list.x + node.x + node.width / 2, top + node.y + node.height / 2);
    }
    void tap_at(int x, int y) { HomeScreenTest::tap({x, y}, 20, 20); }

    // Its destructor SIGKILLs and reaps every program it still holds, so no forked child outlives
    // a test.
    TaskWindows windows;
    std::unique_ptr<RefreshSpy> spy;
};

}  // namespace

TEST_F(TaskListTest, OpensFromTheTapListingOtherProgramsByTitle) {
    windows.add(u"HideraClass_Pellow", u"pellow");
    windows.add(u"HideraClass_Magniva", u"Magniva");
    // Not visible, so it is not listed.
    windows.add(u"HideraClass_Lumadex", u"Lumadex", false);
    open_tasks();

    EXPECT_TRUE(tasks().shown());
    const auto* zoom = dynamic_cast<const ZoomAnimation*>(tasks().animation.get());
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->centre(), (Point{60, 400}));
    // The home screen's own window (this process's) is not among them.
    EXPECT_EQ(titles(0), (std::vector<WString>{u"Magniva", u"pellow"}));
    // Two tasks fit in one row of three columns.
    EXPECT_EQ(tasks().list()->count(), 1);
}

// The column count depends only on width, scale shift and skin: 480 at shift 1 gives 3, but 2
// under the light skin; 640 at shift 1 gives 4; 2000 gives 6; 100 gives 1, and so does 40 under
// the light skin.
TEST(TaskListColumns, FollowTheScreenWidthAndTheSkin) {
    struct Case {
        int width;
        int scale_shift;
        bool light;
        int columns;
    };
    const Case cases[] = {
        {480, 1, false, 3},  {480, 1, true, 2},  {240, 0, false, 3}, {640, 1, false, 4},
        {2000, 0, false, 6}, {100, 0, false, 1}, {40, 0, true, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormTask::columns_for(c.width, c.scale_shift, c.light), c.columns)
            << c.width << " >> " << c.scale_shift << (c.light ? " light" : "");
    }
}

TEST_F(TaskListTest, TheLightSkinHasRoomierCells) {
    for (const char16_t* title : {u"a", u"b", u"c"}) {
        windows.add(u"HideraClass_Any", title);
    }
    open();
    // The skin is loaded after open() and sent out before the list opens, so the list is built
    // with the light skin's two columns.
    ASSERT_TRUE(properties.load_skin(u"\\Program Files\\Ostrel\\Panemo\\skins\\bin\\light.skin",
                                     get_screen_info()));
    properties.send_reload_skin();
    show_tasks();
    EXPECT_EQ(tasks().columns(), 2);
    EXPECT_EQ(titles(0), (std::vector<WString>{u"a", u"b"}));
    EXPECT_EQ(titles(1), std::vector<WString>{u"c"});
}

TEST_F(TaskListTest, SevenTasksInThreeColumnsLeaveTwoCellsOfTheLastRowOff) {
    const pid_t program = windows.start_program();
    // Titles are added in reverse, so the a..g order shown proves that the list sorts by title.
    for (const char16_t* title : {u"g", u"f", u"e", u"d", u"c", u"b", u"a"}) {
        windows.add(program, u"HideraClass_Any", title);
    }
    open_tasks();
    ASSERT_EQ(tasks().columns(), 3);
    ASSERT_EQ(tasks().list()->count(), 3);

    EXPECT_EQ(titles(0), (std::vector<WString>{u"a", u"b", u"c"}));
    EXPECT_EQ(titles(1), (std::vector<WString>{u"d", u"e", u"f"}));
    EXPECT_EQ(titles(2), std::vector<WString>{u"g"});
    // kCells is each row's fixed number of cells. In the last row only the first three containers
    // (the columns) are shown, and only cell 0 has a task, so only its button, ptr and stop are
    // live.
    for (int c = 0; c < TaskListElement::kCells; ++c) {
        const TaskListElement::Cell& last = cell(2, c);
        SCOPED_TRACE(c);
        EXPECT_EQ(last.container->visible, c < 3);
        if (c < 3) {
            EXPECT_EQ(last.button->enabled, c == 0);
            EXPECT_EQ(last.ptr->visible, c == 0);
            EXPECT_EQ(last.stop->visible, c == 0);
        }
    }
}

// Rows the list keeps and binds to other rows of tasks show only their new
// tasks, also a last row that is not full.
TEST_F(TaskListTest, RowsBoundAgainShowOnlyTheirNewTasks) {
    const pid_t program = windows.start_program();
    for (int i = 0; i < 40; ++i) {
        // Forty tasks of one program, with long and short titles in turn, so the text differs from
        // row to row.
        windows.add(program, u"HideraClass_Any",
                    (i % 2 ? u"Task " : u"A longer title ") +
                        platform::utf8_to_utf16(std::to_string(10 + i)));
    }
    open_tasks();
    VList& list = *tasks().list();
    ASSERT_GT(list.count(), 10);
    RenderSurface frame(Size{480, 640});
    // The lambda is how ReboundRows sees the rows: it runs the list for 600 ms, paints the whole
    // 480x640 frame and returns its pixels.
    const ReboundRows rows = ReboundRows::of(list, 0, list.count() - 1, [&] {
        run_for(600);
        app().paint(frame);
        return pixels_of(*frame.surface());
    });
    EXPECT_GT(rows.kept, 2u);
    // Rebound rows must look exactly like rows built fresh for the same tasks, so no text or cell
    // from an earlier binding remains.
    EXPECT_TRUE(rows.rebound == rows.fresh);
}

// The list gives a new row its index before binding it; a row bound before
// that has no tasks of its own and is left as it was built.
TEST_F(TaskListTest, ARowShowsItsTasksOnlyOnceItHasItsIndex) {
    windows.add(u"HideraClass_Notes", u"Notes");
    open_tasks();
    ASSERT_EQ(tasks().columns(), 3);
    std::unique_ptr<ListItem> made;
    // create_item builds a row but leaves its index at -1; the list sets the index only later.
    tasks().create_item(made, tasks().list(), 0);
    auto* row = dynamic_cast<TaskListElement*>(made.get());
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->index, -1);
    const auto state = [row] {
        std::vector<std::pair<bool, WString>> cells;
        for (int c = 0; c < TaskListElement::kCells; ++c) {
            cells.emplace_back(row->cell(c).container->visible, row->cell(c).text->text);
        }
        return cells;
    };
    const auto built = state();

    // Binding with index -1 has no tasks to show, so every cell stays as it was built.
    row->bind(tasks().list(), row->index, true);
    EXPECT_EQ(state(), built);

    row->index = 0;
    row->bind(tasks().list(), row->index, true);
    EXPECT_EQ(row->cell(0).text->text, u"Notes");
    // Cell 3 lies beyond the three columns, so it stays hidden.
    EXPECT_FALSE(row->cell(3).container->visible);
}

TEST_F(TaskListTest, AFirstStopWaitsAndTheClosedWindowLeavesOnTheNextTick) {
    const uint64_t notes = windows.add(u"HideraClass_Notes", u"Notes");
    windows.add(u"HideraClass_Pellow", u"Pellow");
    open_tasks();
    const TaskListElement::Cell& first = cell(0, 0);
    ASSERT_EQ(first.text->text, u"Notes");

    // tap(r, node) finds the stop button's place inside row 0 from the list's layout.
    tap(0, *first.stop);
    EXPECT_TRUE(windows.asked_to_close(notes));
    EXPECT_EQ(spy->refreshes, 0) << "the first press posts nothing";
    // The window went while it was asked; the tick after the press saw it.
    EXPECT_TRUE(tasks().pending().empty());
    EXPECT_EQ(titles(0), std::vector<WString>{u"Pellow"});
}

TEST_F(TaskListTest, AStopWhileWaitingEndsAProgramThatIgnoresTheClose) {
    // The final false makes this window ignore a close request, so it stays in the table.
    const uint64_t notes = windows.add(u"HideraClass_Notes", u"Notes", true, WString(), false);
    const pid_t program = windows.program_of(notes);
    windows.add(u"HideraClass_Pellow", u"Pellow");
    open_tasks();

    tap(0, *cell(0, 0).stop);
    EXPECT_TRUE(windows.asked_to_close(notes));
    // The first stop only asks; the window is still there, so its cell shows the wait mark in
    // place of the icon and its handle is pending.
    EXPECT_TRUE(row(0).waiting(0));
    EXPECT_TRUE(cell(0, 0).wait->visible);
    EXPECT_FALSE(cell(0, 0).icon->visible);
    EXPECT_FALSE(row(0).waiting(1));
    EXPECT_EQ(tasks().pending(), std::vector<uint64_t>{notes});
    EXPECT_EQ(spy->refreshes, 0);
    EXPECT_TRUE(windows.running(program));

    // A second stop on a waiting cell ends the program outright and posts one rebuild.
    tap(0, *cell(0, 0).stop);
    EXPECT_TRUE(windows.ended(program));
    EXPECT_EQ(spy->refreshes, 1);
    // The rebuild drops the ended window and clears its pending handle.
    run_for(40);
    EXPECT_EQ(titles(0), std::vector<WString>{u"Pellow"});
    EXPECT_TRUE(tasks().pending().empty());
}

TEST_F(TaskListTest, CloseAllLeavesTheShellAlone) {
    // Every window ignores the close, so any window that is asked stays listed and waits.
    const uint64_t shell = windows.add(u"HideraClass_Shell", u"Panemo", true, WString(), false);
    const uint64_t notes = windows.add(u"HideraClass_Notes", u"Notes", true, WString(), false);
    const uint64_t magniva =
        windows.add(u"HideraClass_Magniva", u"Magniva", true, WString(), false);
    open_tasks();

    // Close-all asks every listed window except the one of the shell's class, posts one rebuild
    // and keeps the list open.
    tap(*tasks().close_all_button());
    EXPECT_FALSE(windows.asked_to_close(shell));
    EXPECT_TRUE(windows.asked_to_close(notes));
    EXPECT_TRUE(windows.asked_to_close(magniva));
    EXPECT_EQ(spy->refreshes, 1);
    EXPECT_EQ(app().top_form(), &tasks());
    // Rebuilt, the two wait and the shell does not.
    EXPECT_EQ(titles(0), (std::vector<WString>{u"Magniva", u"Notes", u"Panemo"}));
    EXPECT_TRUE(row(0).waiting(0));
    EXPECT_TRUE(row(0).waiting(1));
    EXPECT_FALSE(row(0).waiting(2));
}

TEST_F(TaskListTest, AWaitingTaskOfALaterRowWaitsInItsOwnCell) {
    const pid_t program = windows.start_program();
    std::vector<uint64_t> handles;
    for (const char16_t* title : {u"a", u"b", u"c", u"d", u"e", u"f", u"g"}) {
        // With three columns the rows are a b c, d e f and g, so handles[4] (e) is row 1, cell 1.
        handles.push_back(windows.add(program, u"HideraClass_Any", title, true, WString(), false));
    }
    open_tasks();
    ASSERT_EQ(tasks().columns(), 3);

    tap(1, *cell(1, 1).stop);
    EXPECT_TRUE(windows.asked_to_close(handles[4]));
    EXPECT_EQ(tasks().pending(), std::vector<uint64_t>{handles[4]});
    // Rebuilt (as on activation), the cell still waits.
    tasks().post_refresh_tasks();
    run_for(40);
    // Only that cell waits after the rebuild, so the wait follows the handle, not a cell position
    // in row 0.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(row(r).waiting(c), r == 1 && c == 1) << r << ", " << c;
            EXPECT_EQ(cell(r, c).wait->visible, r == 1 && c == 1) << r << ", " << c;
        }
    }
}

TEST_F(TaskListTest, ACellBringsItsProgramForwardAndTheListGoes) {
    windows.add(u"HideraClass_Notes", u"Notes");
    const uint64_t pellow = windows.add(u"HideraClass_Pellow", u"Pellow");
    open_tasks();

    // Titles sort Notes before Pellow, so cell 1 of row 0 is Pellow.
    tap(0, *cell(0, 1).button);
    const auto front = platform::foreground_window();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->id, pellow);
    run_for(600);
    // Once the closing animation has run, the home form is back on top.
    EXPECT_EQ(app().top_form(), form.get());
    EXPECT_FALSE(tasks().shown());
}

TEST_F(TaskListTest, BackAndTheLockCloseIt) {
    windows.add(u"HideraClass_Notes", u"Notes");
    // Back and the lock must each close the list; close() ends the pass so that the next one opens
    // afresh.
    for (const bool lock : {false, true}) {
        SCOPED_TRACE(lock);
        open_tasks();
        if (lock) {
            ShellEvent event;
            event.lock_engaged = true;
            store->notify(event);
        } else {
            tap(*tasks().back_button());
        }
        run_for(600);
        EXPECT_EQ(app().top_form(), form.get());
        EXPECT_FALSE(tasks().shown());
        close();
    }
}

}  // namespace panemo

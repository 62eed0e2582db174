/*
 * Tests TaskModel against windows that TaskWindows plants in a temporary device. load_icons builds
 * the task records from the window table, sort_by_title orders them, and close_task, kill_task and
 * activate_task act on a record by index. The fixture writes program entries with a one-colour
 * bitmap beside them, so colour_of on a task's icon tells which program's picture it got. The
 * tests check which windows are left out, that icons are shared and freed, and that a kill lands
 * only on the process a record still names.
 */
#include "shell/tasks/TaskModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/platform/icons/IconTable.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "framework/platform/text/Unicode.h"
#include "tests/shell/tasks/TaskWindows.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace panemo {

namespace {

// Each program's picture is one plain colour, so an icon tells whose it is.
constexpr uint16_t kOrganiserColour = 0x1082;

class TaskModelTest : public testing::Test {
protected:
    // A program entry with a picture of one colour beside it; its device path.
    WString program(const std::string& entry, uint16_t colour) const {
        // The entry's content is not checked; the picture written beside it as entry + ".ico.bmp"
        // is what the task icon is made from.
        device_.write_file(entry, "exec = /bin/true\n");
        auto surface = platform::create_surface(8, 8);
        // Every pixel gets the colour, so colour_of needs to read only the first pixel.
        for (int y = 0; y < 8; ++y) {
            std::fill(surface->row(y), surface->row(y) + 8, colour);
        }
        device_.write_file(entry + ".ico.bmp", bmp_file_bytes(*surface));
        // Device paths have a leading backslash and backslash separators: Program
        // Files/Pellow/Pellow.exe becomes \Program Files\Pellow\Pellow.exe.
        WString path = u"\\" + platform::utf8_to_utf16(entry);
        std::replace(path.begin(), path.end(), u'/', u'\\');
        return path;
    }

    static uint16_t colour_of(platform::IconHandle icon) {
        const auto image = platform::IconTable::instance().find(icon);
        // Returns 0 when the table finds no image for the handle.
        return image ? image->colour().row(0)[0] : 0;
    }

    std::vector<WString> titles() const {
        std::vector<WString> seen;
        for (const TaskRecord& task : model->tasks()) {
            seen.push_back(task.title);
        }
        return seen;
    }
    int index_of(uint64_t window) const {
        const auto& tasks = model->tasks();
        for (size_t i = 0; i < tasks.size(); ++i) {
            // hwnd holds the window table entry's id, the handle that TaskWindows::add returns.
            if (tasks[i].hwnd == window) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    TempDevice device_;
    TaskWindows windows;
    // Made before a test adds its windows; the organiser test makes a new one once its program
    // file exists.
    std::unique_ptr<TaskModel> model = std::make_unique<TaskModel>();
};

}  // namespace

TEST_F(TaskModelTest, ListsOnlyVisibleTitledWindowsOfClassesNotLeftOut) {
    struct Case {
        const char16_t* class_name;
        const char16_t* title;
        bool visible;
        bool listed;
    };
    // Left out: the empty title, the invisible window and the classes Panemo, Explore,
    // MS_SIPBUTTON, Dialog, MSClog and BOOKWIN. Lower-case explore is listed, so class names are
    // matched with case.
    const Case cases[] = {
        {u"HideraClass_Pellow", u"Pellow", true, true},
        {u"HideraClass_Magniva", u"", true, false},
        {u"HideraClass_Lumadex", u"Lumadex", false, false},
        {u"Panemo", u"Home", true, false},
        {u"Explore", u"Files", true, false},
        {u"MS_SIPBUTTON", u"Keyboard", true, false},
        {u"Dialog", u"Question", true, false},
        {u"MSClog", u"Calls", true, false},
        {u"BOOKWIN", u"Book", true, false},
        {u"explore", u"Lower-case class", true, true},
    };
    const pid_t program = windows.start_program();
    for (const Case& c : cases) {
        windows.add(program, c.class_name, c.title, c.visible);
    }
    model->load_icons();
    const std::vector<WString> listed_titles = titles();
    for (const Case& c : cases) {
        const bool listed =
            std::ranges::find(listed_titles, WString(c.title)) != listed_titles.end();
        EXPECT_EQ(listed, c.listed) << platform::utf16_to_utf8(c.class_name);
    }
    // Only Pellow and the lower-case explore window remain.
    EXPECT_EQ(model->tasks().size(), 2u);
}

TEST_F(TaskModelTest, TheShellsOwnWindowsAreNeverListed) {
    // This process is the shell here: its window under the shell's class, and
    // another of its windows under any class.
    const auto server = platform::WindowServer::start([](const auto&) { return int64_t{1}; });
    ASSERT_TRUE(server);
    const auto shell = platform::WindowRegistration::create(
        {u"HideraClass_Panemo", u"Panemo", true, server->socket_path()});
    const auto other = platform::WindowRegistration::create(
        {u"HideraClass_Other", u"Other", true, server->socket_path()});
    ASSERT_TRUE(shell && other);
    windows.add(u"HideraClass_Pellow", u"Pellow");

    model->load_icons();
    EXPECT_EQ(titles(), std::vector<WString>{u"Pellow"});
}

TEST_F(TaskModelTest, TheFirstDesktopIsLeftOutAndAnotherIsNeverClosed) {
    const pid_t program = windows.start_program();
    windows.add(program, u"DesktopExplorerWindow", u"Desktop");
    const uint64_t second = windows.add(program, u"DesktopExplorerWindow", u"Desktop 2");
    windows.add(program, u"HideraClass_Pellow", u"Pellow");

    model->load_icons();
    // The first desktop window is dropped; the second is listed but not closable, and both close
    // and kill refuse it without asking the window or ending the program.
    ASSERT_EQ(titles(), (std::vector<WString>{u"Desktop 2", u"Pellow"}));
    EXPECT_FALSE(model->tasks()[0].closable);
    EXPECT_TRUE(model->tasks()[1].closable);
    EXPECT_FALSE(model->close_task(0));
    EXPECT_FALSE(model->kill_task(0));
    EXPECT_FALSE(windows.asked_to_close(second));
    EXPECT_TRUE(windows.running(program));
}

TEST_F(TaskModelTest, WindowsOfOneClassShareTheFirstIconAndNoIconIsMadeTwice) {
    const WString pellow = program("Program Files/Pellow/Pellow.exe", 0x2104);
    const WString other = program("Program Files/Other/Other.exe", 0x3186);
    // The two Pellow-class windows have different programs, and the last window has no program
    // path, so its icon is 0.
    windows.add(u"HideraClass_Pellow", u"Pellow", true, pellow);
    // Same class, another program: the class's first icon is kept.
    windows.add(u"HideraClass_Pellow", u"Pellow 2", true, other);
    windows.add(u"HideraClass_Other", u"Other", true, other);
    windows.add(u"HideraClass_None", u"Without program");

    auto& table = platform::IconTable::instance();
    const size_t live_before = table.live_count();
    model->load_icons();
    const auto& tasks = model->tasks();
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_EQ(tasks[0].icon, tasks[1].icon);
    EXPECT_EQ(colour_of(tasks[0].icon), 0x2104);
    EXPECT_EQ(colour_of(tasks[2].icon), 0x3186);
    EXPECT_EQ(tasks[3].icon, 0u);
    EXPECT_EQ(tasks[0].path, pellow);
    // Only two icons were made, one for each class whose program has a picture.
    EXPECT_EQ(table.live_count() - live_before, 2u);

    // Refreshing makes no icon for classes that have one.
    const uint64_t created = table.created_count();
    model->load_icons();
    model->load_icons();
    EXPECT_EQ(table.created_count(), created);
    EXPECT_EQ(model->tasks()[0].icon, tasks[0].icon);

    // Destroying the model frees every icon it made, bringing the live count back to where it was
    // before loading.
    model.reset();
    EXPECT_EQ(table.live_count(), live_before) << "the model destroys what it made";
}

TEST_F(TaskModelTest, TheOrganisersViewsShowItsIcon) {
    program("Windows/poutlook.exe", kOrganiserColour);
    // Remade after the organiser's program file is written, so the new model is built while that
    // file exists.
    model = std::make_unique<TaskModel>();
    const WString pellow = program("Program Files/Pellow/Pellow.exe", 0x2104);
    // Every organiser class gets a window whose program is Pellow, yet each icon must have the
    // organiser's colour, so these classes take their picture from poutlook.exe rather than from
    // their own path.
    for (const WStringView view : TaskModel::kOrganiserClasses) {
        windows.add(WString(view), WString(view), true, pellow);
    }
    model->load_icons();
    ASSERT_EQ(model->tasks().size(), 3u);
    for (const TaskRecord& task : model->tasks()) {
        EXPECT_EQ(colour_of(task.icon), kOrganiserColour) << platform::utf16_to_utf8(task.title);
    }
}

TEST_F(TaskModelTest, SortsByTitleIgnoringCase) {
    const pid_t program = windows.start_program();
    // Compared without case: beta and Beta, equal that way, come out in the order they were added,
    // and Été sorts after every plain-letter title.
    for (const char16_t* title : {u"beta", u"Charlie", u"alpha", u"Beta", u"ALPHA 2", u"Été"}) {
        windows.add(program, u"HideraClass_Any", title);
    }
    model->load_icons();
    model->sort_by_title();
    EXPECT_EQ(titles(),
              (std::vector<WString>{u"alpha", u"ALPHA 2", u"beta", u"Beta", u"Charlie", u"Été"}));
}

TEST_F(TaskModelTest, CloseAsksTheListedWindowWhileItsProgramRuns) {
    const uint64_t pellow = windows.add(u"HideraClass_Pellow", u"Pellow");
    const uint64_t magniva = windows.add(u"HideraClass_Magniva", u"Magniva");
    model->load_icons();

    EXPECT_TRUE(model->close_task(index_of(pellow)));
    EXPECT_TRUE(windows.asked_to_close(pellow));
    EXPECT_FALSE(windows.asked_to_close(magniva));
    // Indices out of range at either end are refused; with two tasks, 2 is one past the end.
    EXPECT_FALSE(model->close_task(-1));
    EXPECT_FALSE(model->close_task(2));

    // A program that has ended is not asked, even under its old handle.
    const int index = index_of(magniva);
    // The record keeps its index after the program ends; close_task must see that the owner is
    // gone and not send the request.
    windows.stop(windows.program_of(magniva));
    EXPECT_FALSE(model->close_task(index));
    EXPECT_FALSE(windows.asked_to_close(magniva));
}

TEST_F(TaskModelTest, KillEndsTheProgramThatStillOwnsTheListedWindow) {
    const uint64_t pellow = windows.add(u"HideraClass_Pellow", u"Pellow", true, WString(), false);
    const pid_t program = windows.program_of(pellow);
    model->load_icons();
    // Only one task is listed, so index 1 is out of range.
    EXPECT_FALSE(model->kill_task(1));
    EXPECT_TRUE(model->kill_task(0));
    EXPECT_TRUE(windows.ended(program));
}

TEST_F(TaskModelTest, NeverEndsAProcessThatIsNotCertainlyTheOneListed) {
    // A window gone since it was listed, its program still running.
    const uint64_t closed = windows.add(u"HideraClass_Pellow", u"Pellow");
    // A window whose owner's start is unknown: its pid alone could be
    // another process's by now.
    const pid_t unknown = windows.start_program();
    // Written straight into the table with no process_start set, so the model cannot tell whether
    // this pid is still the same process.
    platform::WindowEntry entry;
    entry.class_name = u"HideraClass_Magniva";
    entry.title = u"Magniva";
    entry.pid = unknown;
    entry.socket_name = "w-" + std::to_string(unknown) + "-1.sock";
    std::string file;
    ASSERT_TRUE(platform::WindowTable::add(TaskWindows::folder(), entry, file));

    model->load_icons();
    ASSERT_EQ(model->tasks().size(), 2u);
    // Removed after loading, so the record still names a window that no longer exists.
    windows.remove(closed);
    // Neither record certainly names its process, so kill refuses both, and both programs keep
    // running.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(model->kill_task(i));
    }
    EXPECT_TRUE(windows.running(windows.program_of(closed)));
    EXPECT_TRUE(windows.running(unknown));
}

TEST_F(TaskModelTest, ActivateBringsTheWindowToTheFront) {
    windows.add(u"HideraClass_Magniva", u"Magniva");
    const uint64_t pellow = windows.add(u"HideraClass_Pellow", u"Pellow");
    model->load_icons();
    // Two tasks are listed, so index 2 is past the end.
    EXPECT_FALSE(model->activate_task(2));
    ASSERT_TRUE(model->activate_task(index_of(pellow)));
    const auto front = platform::foreground_window();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->id, pellow);
    // Activation sends exactly one request, BringToFront, to that window's server.
    EXPECT_EQ(windows.requests(pellow),
              std::vector<platform::WindowRequestKind>{platform::WindowRequestKind::BringToFront});
}

}  // namespace panemo

/*
 * Tests the window table that each WindowRegistration fills and that enumerate_windows reads back
 * as entry files in the run folder of the device. The fixture gives every test its own TempDevice.
 * Its helpers register windows under made-up socket names, collect the listed titles in order, and
 * plant raw files beside the real entries. The tests check ordering and state updates, private
 * entry files, cleanup after ended or reused processes, tolerance of foreign files and FIFOs,
 * where a socket may lie, and that a forked copy leaves the parent's window alone.
 */
#include "framework/platform/ipc/WindowTable.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/ProcessIdentity.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "tests/framework/platform/ipc/ChildProcess.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;
using platform::enumerate_windows;
using platform::WindowEntry;
using platform::WindowRegistration;

namespace {

class WindowTableTest : public ::testing::Test {
protected:
    // Each call asks Device::current() for its run folder, and every entry, lock and socket name
    // the tests check lives there.
    fs::path run() const { return platform::Device::current().run_dir(); }

    // Registers a window whose socket name is made up: the table does not
    // look at sockets.
    std::unique_ptr<WindowRegistration> add(const WString& class_name, const WString& title,
                                            bool visible = true) {
        // The pid plus a counter keeps names apart across windows and across parent and child
        // processes; the counter is pre-incremented, so the first window in process 4321 gets
        // "w-4321-1.sock".
        const std::string socket =
            "w-" + std::to_string(getpid()) + "-" + std::to_string(++sockets_) + ".sock";
        return WindowRegistration::create({class_name, title, visible, run() / socket});
    }

    // Keeps the order enumerate_windows returns, so one vector comparison checks both membership
    // and order.
    std::vector<WString> titles() const {
        std::vector<WString> out;
        for (const auto& entry : enumerate_windows()) {
            out.push_back(entry.title);
        }
        return out;
    }

    // The temporary stream is flushed and closed at the end of the statement, so the planted file
    // is complete before the next step reads the table.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(run() / name) << text;
    }

    TempDevice device_;
    // Per fixture, so a forked child carries on from the parent's count.
    int sockets_{0};
};

}  // namespace

TEST_F(WindowTableTest, ListsWindowsInRegistrationOrderWithTheirState) {
    auto first = add(u"HideraClass_Panemo", u"Panemo");
    auto second = add(u"Dialog", u"Panemo", false);
    auto third = add(u"HideraClass_Pellow", u"Pellow");
    ASSERT_TRUE(first && second && third);

    const auto windows = enumerate_windows();
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0].class_name, u"HideraClass_Panemo");
    EXPECT_EQ(windows[1].class_name, u"Dialog");
    EXPECT_FALSE(windows[1].visible);
    EXPECT_EQ(windows[2].title, u"Pellow");
    // Ids rise strictly with registration order.
    EXPECT_LT(windows[0].id, windows[1].id);
    EXPECT_LT(windows[1].id, windows[2].id);
    EXPECT_EQ(windows[0].pid, getpid());
    EXPECT_EQ(windows[0].socket_path, first->entry().socket_path);

    // A title change keeps the window's place.
    ASSERT_TRUE(first->set_title(u"Home"));
    ASSERT_TRUE(second->set_visible(true));
    EXPECT_EQ(titles(), (std::vector<WString>{u"Home", u"Panemo", u"Pellow"}));
    EXPECT_TRUE(enumerate_windows()[1].visible);

    // Destroying a window unregisters it; a new one comes last.
    first.reset();
    auto fourth = add(u"HideraClass_Magniva", u"Magniva");
    EXPECT_EQ(titles(), (std::vector<WString>{u"Panemo", u"Pellow", u"Magniva"}));
}

TEST_F(WindowTableTest, EntriesArePrivateFiles) {
    auto window = add(u"HideraClass_Panemo", u"Panemo");
    ASSERT_TRUE(window);
    int entries = 0;
    for (const auto& item : fs::directory_iterator(run())) {
        const std::string name = item.path().filename().string();
        if (name.starts_with("window-")) {
            ++entries;
            struct stat info {};
            ASSERT_EQ(stat(item.path().c_str(), &info), 0);
            // Only permission bits are compared: owner read and write, nothing for group or
            // others.
            EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
        }
        // Checked for every file in the folder, not just for entries.
        EXPECT_FALSE(name.starts_with(".tmp-")) << "no unfinished write stays behind";
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(WindowTableTest, WindowsOfEndedProcessesAreIgnoredAndCleaned) {
    auto own = add(u"HideraClass_Panemo", u"Live");
    // A child registers and dies without unregistering, as a crash would.
    ASSERT_EQ(run_in_child([this] {
                  auto crashed = add(u"HideraClass_Pellow", u"Crashed");
                  // The dead child also leaves a socket file under its own pid; the final listing
                  // shows that it gets removed as well.
                  std::ofstream(run() / ("w-" + std::to_string(getpid()) + "-1.sock")) << "";
                  return crashed ? 0 : 1;
              }),
              0);
    const pid_t gone = ended_pid();
    // Two leftovers of the ended pid, a half-written temporary and an unparsable entry, and
    // neither may survive the next listing.
    write(".tmp-window-" + std::to_string(gone) + "-1", "half");
    write("window-" + std::to_string(gone) + "-2", "not an entry");

    // An entry with a live pid but another start time: the pid was reused.
    WindowEntry reused = own->entry();
    reused.title = u"Reused pid";
    // Shifting the start time makes the pid and start-time pair disagree with the live process, so
    // this entry counts as stale even though getpid() is alive.
    reused.process_start += 1;
    reused.id = 99;
    write("window-" + std::to_string(getpid()) + "-999", platform::format_window_entry(reused));

    EXPECT_EQ(titles(), std::vector<WString>{u"Live"});
    std::vector<std::string> left;
    for (const auto& item : fs::directory_iterator(run())) {
        left.push_back(item.path().filename().string());
    }
    // Sorting puts "window-…" before "windows.lock" because '-' sorts before 's'.
    std::sort(left.begin(), left.end());
    const std::string own_file = "window-" + std::to_string(getpid()) + "-";
    ASSERT_EQ(left.size(), 2u) << testing::PrintToString(left);
    EXPECT_TRUE(left[0].starts_with(own_file) && left[0] != own_file + "999") << left[0];
    EXPECT_EQ(left[1], "windows.lock");
}

TEST_F(WindowTableTest, ForeignFilesAndLiveMalformedEntriesAreLeftAlone) {
    write("notes.txt", "x");
    write("window-" + std::to_string(getpid()) + "-77", "garbage");
    // Unlike stale files, a garbled entry of a live pid is kept, and files not named like entries
    // are never touched.
    EXPECT_TRUE(enumerate_windows().empty());
    EXPECT_TRUE(fs::exists(run() / "notes.txt"));
    EXPECT_TRUE(fs::exists(run() / ("window-" + std::to_string(getpid()) + "-77")));
}

TEST_F(WindowTableTest, AnEntryThatIsNotARegularFileIsSkippedWithoutWaiting) {
    auto window = add(u"HideraClass_Panemo", u"Panemo");
    ASSERT_TRUE(window);
    // A FIFO named like a live entry: a blocking open would wait for a writer, so both listing and
    // registering have to skip it without opening it.
    const fs::path fifo = run() / ("window-" + std::to_string(getpid()) + "-77");
    make_fifo(fifo);
    std::vector<WString> listed;
    EXPECT_TRUE(returns_without_peer(fifo, [&] { listed = titles(); }));
    EXPECT_EQ(listed, std::vector<WString>{u"Panemo"});
    // Registering reads every entry for the next id too.
    std::unique_ptr<WindowRegistration> second;
    EXPECT_TRUE(returns_without_peer(fifo, [&] { second = add(u"Dialog", u"Second"); }));
    EXPECT_TRUE(second);
}

TEST_F(WindowTableTest, SocketMustLieInTheRunFolder) {
    // Rejected: the socket lies in the device root, outside the run folder; on the next call, the
    // run folder itself is given instead of a file inside it.
    EXPECT_FALSE(WindowRegistration::create(
        {u"HideraClass_Panemo", u"Panemo", true, device_.root() / "w-1-1.sock"}));
    EXPECT_FALSE(WindowRegistration::create({u"HideraClass_Panemo", u"Panemo", true, run()}));
    EXPECT_TRUE(enumerate_windows().empty());
}

TEST_F(WindowTableTest, AForkedCopyDoesNotUnregisterTheParentsWindow) {
    auto window = add(u"HideraClass_Panemo", u"Panemo");
    ASSERT_TRUE(window);
    ASSERT_EQ(run_in_child([&window] {
                  // The destructor runs in the child; the parent's listing afterwards must still
                  // show the window.
                  window.reset();
                  return 0;
              }),
              0);
    EXPECT_EQ(titles(), std::vector<WString>{u"Panemo"});
}

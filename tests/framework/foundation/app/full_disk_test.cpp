// The main window on a device whose disk is full when the program starts:
// what the disk refused (the window's entry in the window table, the frame
// it shares) is tried again on a timer, and once the disk takes it all the
// window is in the table, in front, sharing its frame, and the timer ends.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/device/DeviceLayout.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/PresentedFrame.h"
#include "framework/platform/ipc/WindowTable.h"
#include "tests/framework/foundation/app/RecordingForm.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDevice.h"

namespace foundation {

using namespace platform;

namespace {

namespace fs = std::filesystem;

// The disk's room when the program starts: none at all, or room for the
// window's entry and not for its frame.
struct Room {
    const char* name;
    size_t left;
    bool in_table_at_start;
};

// A headless program on a virtual clock, its form drawn full screen.
class FullDiskProgram {
public:
    FullDiskProgram() {
        app_.add_modal_form(&form_, false, false);
        app_.set_fullscreen(0);
        for (int i = 0; i < 5; ++i) {
            game().frame(false);
            clock().advance(10);
        }
    }
    ~FullDiskProgram() { app_.remove_modal_form(&form_, false); }

    GameBase& game() { return app_.game_base(); }
    static VirtualClock& clock() { return static_cast<VirtualClock&>(platform::clock()); }
    // Lets the time pass, handling what comes due.
    void run_for(uint32_t ms) {
        clock().advance(ms);
        Message message;
        while (game().queue().peek(message, PeekMode::remove) && message.message != WM_QUIT) {
            game().queue().dispatch(message);
        }
    }
    bool trying_again() {
        return game().queue().timer(game().main_window(), GameBase::kTryAgainTimerId).has_value();
    }
    static std::optional<WindowEntry> window() {
        for (WindowEntry& entry : enumerate_windows()) {
            if (entry.class_name == u"HideraClass_Test") {
                return std::move(entry);
            }
        }
        return std::nullopt;
    }
    // Whether the window shares the frame it shows.
    bool shares_its_frame() {
        const auto entry = window();
        const Surface* shown = game().current_frame();
        const auto shared =
            entry ? read_presented_frame(*entry, shown->width, shown->height) : nullptr;
        if (!shared || shared->width != shown->width || shared->height != shown->height) {
            return false;
        }
        for (int y = 0; y < shown->height; ++y) {
            if (!std::equal(shown->row(y), shown->row(y) + shown->width, shared->row(y))) {
                return false;
            }
        }
        return true;
    }

private:
    Application app_{u"Test"};
    RecordingForm form_;
};

}  // namespace

TEST(GameBaseOnAFullDisk, TheWindowJoinsTheDeviceOnceThereIsRoomAndTheTimerEnds) {
    TempDevice outside;
    if (!run_on_small_disk("GameBaseOnAFullDisk.Work", outside.root() / "small", size_t{8} << 20)) {
        GTEST_SKIP() << kNoSmallDisk;
    }
}

// The work of the test above, on its small disk.
TEST(GameBaseOnAFullDisk, Work) {
    if (!on_small_disk_run()) {
        GTEST_SKIP() << "run by TheWindowJoinsTheDeviceOnceThereIsRoomAndTheTimerEnds";
    }
    const std::optional<fs::path> disk = enter_small_disk();
    if (!disk) {
        GTEST_SKIP() << kNoSmallDisk;
    }
    std::string error;
    ASSERT_TRUE(create_device_layout(*disk / "phone", error)) << error;
    Device::set_current(*disk / "phone");
    setenv("OSTREL_DISPLAY", "headless", 1);
    set_clock(std::make_shared<VirtualClock>(1000));
    const fs::path filler = *disk / "filler";
    const Room rooms[] = {
        {"no room at all", 0, false},
        {"room for the entry only", size_t{64} << 10, true},
    };
    for (const Room& room : rooms) {
        SCOPED_TRACE(room.name);
        ASSERT_TRUE(fill_disk(*disk));
        fs::resize_file(filler, fs::file_size(filler) - room.left);
        FullDiskProgram program;
        EXPECT_EQ(program.window().has_value(), room.in_table_at_start);
        EXPECT_FALSE(program.shares_its_frame());
        EXPECT_TRUE(program.trying_again());

        // Tries in vain while the disk stays full.
        program.run_for(GameBase::kTryAgainMs);
        EXPECT_EQ(program.window().has_value(), room.in_table_at_start);
        EXPECT_FALSE(program.shares_its_frame());
        EXPECT_TRUE(program.trying_again());

        fs::remove(filler);
        program.run_for(GameBase::kTryAgainMs);
        const auto window = program.window();
        ASSERT_TRUE(window) << "in the table";
        const auto front = foreground_window();
        EXPECT_TRUE(front && front->id == window->id) << "in front";
        EXPECT_TRUE(program.shares_its_frame());
        EXPECT_FALSE(program.trying_again()) << "the timer ends once all is done";
    }
    set_clock(nullptr);
    unsetenv("OSTREL_DISPLAY");
}

}  // namespace foundation

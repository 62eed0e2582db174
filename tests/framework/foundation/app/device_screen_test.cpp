// The main window on the device's screen beside other programs' windows:
// drawn again when the host lost its pixels, taken off the screen and
// brought back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/RunningWindows.h"
#include "framework/platform/ipc/WindowClient.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "framework/platform/ipc/WindowTable.h"
#include "tests/framework/foundation/app/AppFixture.h"

using namespace platform;

namespace {

class DeviceScreenTest : public AppTest {
protected:
    DeviceScreenTest() {
        app().add_modal_form(&form_, false, false);
        app().set_fullscreen(0);
    }
    ~DeviceScreenTest() override { app().remove_modal_form(&form_, false); }

    // Another program's window, as the window table has it; its socket is
    // only a name here.
    std::unique_ptr<WindowRegistration> other_window(const std::string& name) {
        return WindowRegistration::create({u"Other", u"Other", true, socket_of(name)});
    }
    std::filesystem::path socket_of(const std::string& name) const {
        return Device::current().run_dir() /
               ("w-" + std::to_string(getpid()) + "-" + name + ".sock");
    }
    WindowEntry ours() const {
        for (const WindowEntry& window : enumerate_windows()) {
            if (window.class_name == u"HideraClass_Test") {
                return window;
            }
        }
        ADD_FAILURE() << "the main window is not in the table";
        return {};
    }
    HostEventSink& host() { return (HostEventSink&)game(); }
    // Frames until the application wants none.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            game().frame(false);
            clock().advance(10);
        }
    }

    RecordingForm form_;
};

}  // namespace

// The run loop draws only while something moves, and nothing while the
// program rests: a window uncovered or shown again is drawn at once anyway.
TEST_F(DeviceScreenTest, AnExposedWindowIsDrawnAtOnceWhateverItsState) {
    struct Case {
        const char* name;
        uint32_t activation;
        bool suspended;
        uint16_t colour;  // the form's from now on: the frame is drawn anew
    };
    const Case cases[] = {
        {"active", WA_ACTIVE, false, 0x001F},
        {"inactive", WA_INACTIVE, false, 0xF800},
        {"suspended", WA_ACTIVE, true, 0xFFE0},
    };
    for (const Case& c : cases) {
        post(WM_ACTIVATE, c.activation);
        if (c.suspended) {
            app().suspend();
        }
        settle();
        const int presented = screen().frames_presented();
        form_.set_colour(c.colour);
        host().on_expose();
        drain();
        EXPECT_EQ(screen().frames_presented(), presented + 1) << c.name;
        EXPECT_EQ(screen().last_frame().row(5)[5], c.colour) << c.name;
        drain();
        EXPECT_EQ(screen().frames_presented(), presented + 1) << c.name << ": once";
    }
}

// Minimising takes the window off the screen and puts the window below it in
// front; it stays in the task list, and each way of bringing it to the front
// shows it again.
TEST_F(DeviceScreenTest, AMinimisedWindowLeavesTheScreenUntilBroughtToTheFront) {
    auto below = other_window("below");
    ASSERT_TRUE(below && set_foreground(below->entry()));
    app().bring_to_front();
    drain();
    const WindowEntry window = ours();
    ASSERT_EQ(foreground_window()->id, window.id);
    struct Way {
        const char* name;
        std::function<void()> bring;
    };
    const Way ways[] = {
        {"the program itself", [&] { app().bring_to_front(); }},
        {"another program's request", [&] { EXPECT_TRUE(platform::bring_to_front(window)); }},
    };
    for (const Way& way : ways) {
        app().minimize();
        drain();
        EXPECT_FALSE(screen().shown()) << way.name;
        EXPECT_TRUE(game().inactive()) << way.name;
        ASSERT_TRUE(foreground_window());
        EXPECT_EQ(foreground_window()->id, below->entry().id) << way.name;
        EXPECT_EQ(screen_windows().size(), 1u) << way.name;
        ASSERT_TRUE(find_window(window.id));
        EXPECT_TRUE(find_window(window.id)->visible) << "the task list still lists it";

        way.bring();
        drain();
        EXPECT_TRUE(screen().shown()) << way.name;
        EXPECT_FALSE(game().inactive()) << way.name;
        EXPECT_EQ(foreground_window()->id, window.id) << way.name;
        EXPECT_EQ(screen_windows().size(), 2u) << way.name;
    }
}

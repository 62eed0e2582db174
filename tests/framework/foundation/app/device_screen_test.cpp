// The main window on the device's screen beside other programs' windows:
// drawn again when the host lost its pixels.

#include <gtest/gtest.h>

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

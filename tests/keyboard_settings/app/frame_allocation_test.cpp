// Once a screen is built, its frames allocate nothing: not while it rests,
// nor while its list is pressed, dragged and flung, nor while a transition
// ends. The program stays resident all day.

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <string>
#include <thread>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/text/Unicode.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/keyboard_settings/MagnivaScreens.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/FrameAllocations.h"

namespace magniva {

namespace {

// Without the replaced operator new every count would be 0 and the frame
// test would pass whatever the frames do.
TEST(AllocationCounterTest, CountsEveryFormOfNewOnItsOwnThreadOnly) {
    struct alignas(64) Wide {
        char bytes[64];
    };
    {
        const AllocationCounter counter;
        // Through volatile pointers, so that no new and delete pair is
        // optimised away.
        int* volatile one = new int(1);
        delete one;
        int* volatile four = new int[4];
        delete[] four;
        int* volatile maybe = new (std::nothrow) int(2);
        delete maybe;
        Wide* volatile wide = new Wide;
        delete wide;
        Wide* volatile wides = new Wide[2];
        delete[] wides;
        void* volatile raw = ::operator new (8, std::align_val_t{32}, std::nothrow);
        ::operator delete (raw, std::align_val_t{32});
        EXPECT_EQ(counter.count(), 6u);
    }
    std::atomic<bool> go{false};
    std::atomic<bool> done{false};
    std::thread other([&] {
        while (!go) {
        }
        for (int i = 0; i < 100; ++i) {
            int* volatile number = new int(i);
            delete number;
        }
        done = true;
    });
    {
        const AllocationCounter counter;
        go = true;
        while (!done) {
        }
        EXPECT_EQ(counter.count(), 0u);
    }
    other.join();
}

class FrameAllocationTest : public AppTest {
protected:
    RenderSurface screen_{Size{480, 640}};
};

TEST_F(FrameAllocationTest, MagnivaScreensDoNotAllocateOnceBuilt) {
    ASSERT_TRUE(MagnivaScreens::install());
    for (const MagnivaSkin& skin : kMagnivaSkins) {
        for (const WChar* name : kMagnivaScreens) {
            const std::string where =
                std::string(skin.name) + ", " + platform::utf16_to_utf8(WString(name));
            MagnivaScreens magniva(app(), skin);
            ASSERT_TRUE(magniva.loaded()) << where;
            ASSERT_TRUE(magniva.open(name)) << where;
            FrameAllocationProbe probe(app(), screen_);
            const FrameAllocations counts = probe.measure(magniva.list_point());
            EXPECT_EQ(counts.total(), 0u)
                << where << ": settling " << counts.settling << ", resting " << counts.resting
                << ", press " << counts.press << ", drag " << counts.drag << " in " << counts.frames
                << " frames";
        }
    }
}

// While logging is on every frame also draws the frame time in a corner.
TEST_F(FrameAllocationTest, StatisticsOverlayDoesNotAllocate) {
    ASSERT_TRUE(MagnivaScreens::install());
    const auto set_log = [](uint32_t on) {
        ASSERT_TRUE(registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", on));
        log_stream();  // reads the value again
    };
    set_log(1);
    ASSERT_TRUE(log_is_on());
    {
        MagnivaScreens magniva(app(), kMagnivaSkins[0]);
        ASSERT_TRUE(magniva.loaded());
        ASSERT_TRUE(magniva.open(MainForm::kRootMenu));
        FrameAllocationProbe probe(app(), screen_);
        // A glyph is rendered once, when it first shows up, and kept: the
        // overlay's figures change, so every glyph it can show is drawn first.
        app().default_font().draw_text(screen_, 0, u"[0123456789.] msKp", {0, 0}, {400, 20},
                                       HAlign::left, VAlign::top, TextEllipsis::none);
        EXPECT_EQ(probe.measure(magniva.list_point()).total(), 0u);
    }
    set_log(0);
    EXPECT_FALSE(log_is_on());
}

}  // namespace

}  // namespace magniva

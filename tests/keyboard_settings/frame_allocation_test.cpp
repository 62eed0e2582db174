// Once a screen is built, its frames allocate nothing: not while it rests,
// nor while its list is pressed, dragged and flung, nor while a transition
// ends. The program stays resident all day.

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <string>
#include <thread>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/text/Unicode.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/keyboard_settings/MagnivaScreens.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/FrameAllocations.h"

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

}  // namespace

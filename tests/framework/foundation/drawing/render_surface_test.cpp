/*
 * Tests RenderSurface, which owns a platform surface and a clip whose bottom right follows the
 * surface size while its top left is kept. Each pixel it holds is counted in the process-wide
 * live_pixels total, and the destructor gives them back. Pixels are replaced with recreate and
 * handed in or out through a unique_ptr with recreate and release. The surface can be blitted or
 * stretched onto a Canvas, or copied into one, and an empty surface draws nothing. Changing the
 * surface while a ClipScope is open ends the process.
 */
#include "framework/foundation/drawing/RenderSurface.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/foundation/drawing/ClipScope.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/platform/display/Surface.h"
#include "tests/support/TempDevice.h"

namespace foundation {

// A default surface is already empty, so recreating it at 0x0 reports no change and allocates
// nothing.
TEST(RenderSurface, EmptyRecreateToNothing) {
    // live_pixels is a process-wide total, so each test compares against its own starting value
    // rather than zero.
    const int64_t before = live_pixels();
    RenderSurface surface;
    EXPECT_TRUE(surface.is_empty());
    EXPECT_FALSE(surface.recreate({0, 0}));
    EXPECT_EQ(surface.surface(), nullptr);
    EXPECT_EQ(live_pixels(), before);
}

TEST(RenderSurface, RecreateCountsLivePixels) {
    const int64_t before = live_pixels();
    {
        RenderSurface surface({4, 3});
        EXPECT_FALSE(surface.is_empty());
        EXPECT_EQ(surface.surface_size(), (Size{4, 3}));
        EXPECT_EQ(surface.clip_bottom_right(), (Point{4, 3}));
        // A 4 x 3 surface adds 4 * 3 = 12 pixels to the total.
        EXPECT_EQ(live_pixels(), before + 12);

        // recreate returns whether anything changed.
        EXPECT_FALSE(surface.recreate({4, 3})) << "same size keeps the surface";
        EXPECT_EQ(live_pixels(), before + 12);

        EXPECT_TRUE(surface.recreate({5, 5}));
        // The 5 x 5 surface replaces the old one, so the total is before + 25 and not before + 37.
        EXPECT_EQ(live_pixels(), before + 25);
        EXPECT_EQ(surface.clip_bottom_right(), (Point{5, 5}));

        EXPECT_TRUE(surface.recreate({0, 0})) << "releases the pixels";
        EXPECT_TRUE(surface.is_empty());
        EXPECT_EQ(live_pixels(), before);
        // An already empty surface recreated at 0x0 reports no change.
        EXPECT_FALSE(surface.recreate({0, 0}));

        EXPECT_TRUE(surface.recreate({2, 2}));
        EXPECT_EQ(live_pixels(), before + 4);
    }
    EXPECT_EQ(live_pixels(), before) << "the destructor gives the pixels back";
}

// Only the clip's bottom right moves to the new size: the top left (1,2) set by intersect_clip
// survives, giving a clip from (1,2) to (6,5).
TEST(RenderSurface, RecreateKeepsClipStart) {
    RenderSurface surface({4, 4});
    surface.intersect_clip({1, 2}, {3, 3});
    surface.recreate({6, 5});
    EXPECT_EQ(surface.clip_top_left(), (Point{1, 2}));
    EXPECT_EQ(surface.clip_bottom_right(), (Point{6, 5}));
}

TEST(RenderSurface, SurfaceThatCannotBeMadeKeepsClipSize) {
    const int64_t before = live_pixels();
    RenderSurface surface;
    // One past platform::kMaxSurfaceSide cannot be made, yet recreate still reports a change and
    // leaves the surface null.
    EXPECT_TRUE(surface.recreate({platform::kMaxSurfaceSide + 1, 2}));
    EXPECT_EQ(surface.surface(), nullptr);
    EXPECT_TRUE(surface.is_empty());
    // The clip records the requested size even though no pixels exist behind it.
    EXPECT_EQ(surface.clip_bottom_right(), (Point{platform::kMaxSurfaceSide + 1, 2}));
    EXPECT_EQ(live_pixels(), before);
    // Filling a surface that has no pixels must return quietly.
    surface.fill({0, 0}, {4, 4}, SolidFillOp(1));
}

TEST(RenderSurface, AdoptAndRelease) {
    const int64_t before = live_pixels();
    std::unique_ptr<platform::Surface> holder = platform::create_surface(3, 2);
    platform::Surface* const raw = holder.get();
    RenderSurface surface({5, 5});
    // recreate(holder) takes ownership and leaves holder null, and the clip follows the adopted 3
    // x 2 surface, adding 6 live pixels.
    surface.recreate(holder);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(surface.surface(), raw);
    EXPECT_EQ(surface.clip_bottom_right(), (Point{3, 2}));
    EXPECT_EQ(live_pixels(), before + 6);

    // release hands the same surface back through holder and collapses the clip to (0,0).
    surface.release(holder);
    EXPECT_EQ(holder.get(), raw);
    EXPECT_EQ(surface.surface(), nullptr);
    EXPECT_EQ(surface.clip_bottom_right(), (Point{0, 0}));
    EXPECT_TRUE(surface.is_empty());
    EXPECT_EQ(live_pixels(), before);
}

TEST(RenderSurface, BlitAndStretchWholeSurface) {
    RenderSurface source({2, 1});
    source.surface()->row(0)[0] = 0x1111;
    // The second source pixel is the key colour, which KeyCopyOp skips and CopyOp copies.
    source.surface()->row(0)[1] = kKeyColour;
    auto target = platform::create_surface(4, 2);
    const Canvas canvas(target.get());

    // At (1,1) the copied pixel lands in row1[1], while the keyed pixel leaves row1[2] at 0.
    source.blit(canvas, {1, 1}, KeyCopyOp());
    const uint16_t* row0 = target->row(0);
    const uint16_t* row1 = target->row(1);
    EXPECT_EQ((std::vector<uint16_t>{row1, row1 + 4}), (std::vector<uint16_t>{0, 0x1111, 0, 0}));

    // Stretching the 2 x 1 source to 4 x 1 doubles each pixel, and CopyOp copies the key colour
    // too.
    source.stretch_blit(canvas, {0, 0}, {4, 1}, CopyOp());
    EXPECT_EQ((std::vector<uint16_t>{row0, row0 + 4}),
              (std::vector<uint16_t>{0x1111, 0x1111, kKeyColour, kKeyColour}));

    RenderSurface empty;
    empty.blit(canvas, {0, 0}, CopyOp());
    empty.stretch_blit(canvas, {0, 0}, {4, 2}, CopyOp());
    // Blits from an empty surface leave the target as it was.
    EXPECT_EQ(row1[1], 0x1111);
}

TEST(RenderSurface, ACopiedCanvasDrawsIntoTheSurface) {
    RenderSurface surface({3, 1});
    // The Canvas copied from the surface draws into the surface's own pixels, so the fill is
    // visible through surface().
    const Canvas canvas = surface;
    fill_rect(canvas, {1, 0}, {1, 1}, 255, 255, 255, 255);
    EXPECT_EQ(surface.surface()->row(0)[1], 0xFFFF);
    EXPECT_EQ(surface.surface()->row(0)[0], 0);
}

// Recreating, adopting and releasing all go through the same check, so each one ends the process
// while a ClipScope is open.
TEST(RenderSurfaceDeathTest, ResizingUnderAClipIsFatal) {
    TempDevice device;
    struct Case {
        const char* name;
        void (*change)(RenderSurface&);
    };
    const Case cases[] = {
        {"recreate",
         [](RenderSurface& s) {
             s.recreate({2, 2});
         }},
        {"adopt",
         [](RenderSurface& s) {
             auto holder = platform::create_surface(1, 1);
             s.recreate(holder);
         }},
        {"release",
         [](RenderSurface& s) {
             std::unique_ptr<platform::Surface> holder;
             s.release(holder);
         }},
    };
    // EXPECT_EXIT runs each block in a child process, so the fatal exit ends only that child, and
    // the name shows which case failed.
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                RenderSurface surface({4, 4});
                ClipScope scope(surface, {0, 0}, {2, 2});
                c.change(surface);
            },
            ::testing::ExitedWithCode(1),
            "Gluck: Clip is in effect, cannot resize @ RenderSurface::recreate")
            << c.name;
    }
}

}  // namespace foundation

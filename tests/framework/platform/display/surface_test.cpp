/*
 * Checks create_surface: rows of 16-bit pixels are padded to a whole number of 4-byte units and
 * start zeroed, sizes that cannot be made give null, and a Surface built over the caller's memory
 * does not own it.
 */
#include "framework/platform/display/Surface.h"

#include <gtest/gtest.h>

using platform::create_surface;

TEST(Surface, RowsArePaddedToFourBytesAndZeroed) {
    struct Case {
        int width;
        int pitch;
    };
    // Pitch is in bytes: width 3 is 6 bytes, padded to 8, and width 5 is 10 bytes, padded to 12.
    const Case cases[] = {{1, 4}, {2, 4}, {3, 8}, {4, 8}, {5, 12}};
    for (const auto& c : cases) {
        auto surface = create_surface(c.width, 3);
        ASSERT_TRUE(surface) << c.width;
        EXPECT_EQ(surface->pitch, c.pitch) << c.width;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < c.width; ++x) {
                EXPECT_EQ(surface->row(y)[x], 0) << c.width;
            }
        }
    }
}

TEST(Surface, ImpossibleSizesFailQuietly) {
    EXPECT_FALSE(create_surface(-1, 4));
    EXPECT_FALSE(create_surface(4, -1));
    EXPECT_FALSE(create_surface(platform::kMaxSurfaceSide + 1, 1));
    // A 0 by 0 surface is made, but with no pixel storage.
    auto empty = create_surface(0, 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pixels, nullptr);
}

TEST(Surface, ViewsDoNotOwnPixels) {
    uint16_t pixels[8] = {};
    {
        // A pitch of 8 bytes is 4 pixels a row, so row(1)[1] is pixels[5].
        platform::Surface view(2, 2, 8, pixels);
        EXPECT_FALSE(view.owns_pixels());
        view.row(1)[1] = 0xF81F;
    }
    EXPECT_EQ(pixels[5], 0xF81F);
}

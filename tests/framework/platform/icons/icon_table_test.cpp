/*
 * Checks that IconImage::make needs a colour and a mask surface of one size, and how the
 * process-wide IconTable hands out handles. Handle 0 stands for no icon, a destroyed handle is
 * never given out again, and live, created and destroyed counts follow every change. Because the
 * table is shared by all tests in the process, counts are compared with what was read at the
 * start. A picture taken with find stays readable after its handle is destroyed.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "framework/platform/icons/IconTable.h"

namespace {

using platform::IconHandle;
using platform::IconImage;
using platform::IconTable;

// Colour and mask are both size by size, which make accepts.
std::unique_ptr<IconImage> image(int size) {
    return IconImage::make(platform::create_surface(size, size),
                           platform::create_surface(size, size));
}

}  // namespace

TEST(IconImage, NeedsAColourAndAMaskOfOneSize) {
    EXPECT_NE(image(4), nullptr);
    EXPECT_EQ(IconImage::make(platform::create_surface(4, 4), nullptr), nullptr);
    EXPECT_EQ(IconImage::make(platform::create_surface(4, 4), platform::create_surface(4, 3)),
              nullptr);
}

TEST(IconTable, CountsEveryIconUntilItIsDestroyed) {
    IconTable& table = IconTable::instance();
    const size_t live = table.live_count();
    const uint64_t created = table.created_count();
    const uint64_t destroyed = table.destroyed_count();

    // A null image gets handle 0, and destroying 0 later fails.
    EXPECT_EQ(table.create(nullptr), 0u);
    std::vector<IconHandle> handles;
    for (int i = 0; i < 3; ++i) {
        handles.push_back(table.create(image(2)));
    }
    // Three different handles make a set of three.
    EXPECT_EQ(std::set<IconHandle>(handles.begin(), handles.end()).size(), 3u);
    EXPECT_EQ(table.live_count(), live + 3);
    EXPECT_EQ(table.find(handles[1])->width(), 2);

    EXPECT_TRUE(table.destroy(handles[1]));
    // A second destroy of the same handle reports false.
    EXPECT_FALSE(table.destroy(handles[1])) << "destroyed twice";
    EXPECT_FALSE(table.destroy(0));
    EXPECT_EQ(table.find(handles[1]), nullptr);
    // A dead handle is not given to the next icon.
    const IconHandle next = table.create(image(1));
    EXPECT_NE(next, handles[1]);
    EXPECT_EQ(table.find(handles[1]), nullptr);

    for (const IconHandle handle : {handles[0], handles[2], next}) {
        EXPECT_TRUE(table.destroy(handle));
    }
    EXPECT_EQ(table.live_count(), live);
    // Four were created and destroyed: the three in the vector and next.
    EXPECT_EQ(table.created_count() - created, 4u);
    EXPECT_EQ(table.destroyed_count() - destroyed, 4u);
}

TEST(IconTable, ABorrowedPictureOutlivesItsHandle) {
    IconTable& table = IconTable::instance();
    const IconHandle handle = table.create(image(3));
    // The picture is kept past the handle's destruction.
    const auto borrowed = table.find(handle);
    ASSERT_TRUE(table.destroy(handle));
    EXPECT_EQ(borrowed->colour().width, 3);
    EXPECT_EQ(borrowed->mask().height, 3);
}

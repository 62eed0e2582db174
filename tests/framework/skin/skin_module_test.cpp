/*
 * Checks that the skin module links and that its version() returns 1.
 */
#include <gtest/gtest.h>

namespace skin_module {
int version();
}

TEST(SkinModule, Links) {
    EXPECT_EQ(skin_module::version(), 1);
}

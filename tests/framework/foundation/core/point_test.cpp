/*
 * Tests Point arithmetic: multiplying by a double, through both * and *=, truncates each
 * coordinate toward zero, and + and - work coordinate by coordinate.
 */
#include "framework/foundation/core/Point.h"

#include <gtest/gtest.h>

namespace foundation {

TEST(Point, ScalingTruncatesTowardZero) {
    struct Case {
        const char* name;
        Point point;
        double factor;
        Point want;
    };
    // Truncation means -7 * 0.5 = -3.5 gives -3 rather than -4, 10 * 1.25 = 12.5 gives 12, and 4 *
    // -0.5 gives -2.
    const Case cases[] = {
        {"half of odd", {5, 7}, 0.5, {2, 3}}, {"half of negative odd", {-5, -7}, 0.5, {-2, -3}},
        {"grow", {10, -10}, 1.25, {12, -12}}, {"negative factor", {3, 4}, -0.5, {-1, -2}},
        {"zero", {9, 9}, 0.0, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.point * c.factor, c.want) << c.name;
        Point scaled = c.point;
        scaled *= c.factor;
        EXPECT_EQ(scaled, c.want) << c.name;
    }
}

TEST(Point, AddAndSubtract) {
    EXPECT_EQ((Point{1, 2} + Point{3, -4}), (Point{4, -2}));
    EXPECT_EQ((Point{1, 2} - Point{3, -4}), (Point{-2, 6}));
}

}  // namespace foundation

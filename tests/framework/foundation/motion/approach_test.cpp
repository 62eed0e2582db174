/*
 * Checks that approach moves a value one step toward a target in place, snapping to the target
 * when the step would carry it past, and that abs_value drops the sign for ints and doubles.
 */
#include "framework/foundation/motion/Approach.h"

#include <gtest/gtest.h>

namespace foundation {

TEST(Approach, StepsAndSnaps) {
    struct Case {
        const char* name;
        double value, target, step;
        bool reached;
        double after;
    };
    // An exact landing sets the value to the target but still returns false. True comes only when
    // the value starts at the target or the step overshoots, so a caller sees true one call after
    // the landing.
    const Case cases[] = {
        {"already there", 1.0, 1.0, 0.1, true, 1.0},
        {"one step up", 0.0, 1.0, 0.3, false, 0.3},
        {"one step down", 1.0, 0.0, 0.25, false, 0.75},
        {"passes going up", 0.9, 1.0, 0.3, true, 1.0},
        {"passes going down", 0.1, 0.0, 0.3, true, 0.0},
        {"lands exactly, not yet reached", 0.5, 1.0, 0.5, false, 1.0},
    };
    for (const Case& c : cases) {
        double value = c.value;
        EXPECT_EQ(approach(value, c.target, c.step), c.reached) << c.name;
        EXPECT_DOUBLE_EQ(value, c.after) << c.name;
    }
}

// From 3 toward 10 by 4: 3 + 4 = 7 falls short, so the result is false. Then 7 + 4 = 11 passes 10,
// so the value snaps to 10 and true comes back.
TEST(Approach, WorksOnInts) {
    int value = 3;
    EXPECT_FALSE(approach(value, 10, 4));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(approach(value, 10, 4));
    EXPECT_EQ(value, 10);
}

TEST(AbsValue, Signs) {
    EXPECT_EQ(abs_value(-3), 3);
    EXPECT_EQ(abs_value(4), 4);
    EXPECT_DOUBLE_EQ(abs_value(-0.5), 0.5);
    EXPECT_EQ(abs_value(0), 0);
}

}  // namespace foundation

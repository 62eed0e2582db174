/*
 * Builds DeviceState.h as the first include of its own unit, so the header must compile on its
 * own.
 */
#include <gtest/gtest.h>

#include "shell/system/DeviceState.h"

TEST(DeviceState, HeaderStandsAlone) {
    SUCCEED();
}

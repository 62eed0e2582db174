#include <gtest/gtest.h>
TEST(DeviceTool, Builds) { SUCCEED(); }

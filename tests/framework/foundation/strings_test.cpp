/*
 * Checks that widen and narrow_from_wide map bytes above ASCII through the system code page, and
 * that a unit with no byte there narrows to '?'.
 */
#include "framework/foundation/Strings.h"

#include <gtest/gtest.h>

TEST(Strings, WidenAndNarrowUseTheSystemCodePage) {
    const std::string bytes = "A\x80\xE9";
    WString wide;
    widen(bytes.data(), bytes.data() + bytes.size(), wide);
    EXPECT_EQ(wide, u"A\u20AC\u00E9");
    EXPECT_EQ(narrow_from_wide(u"A\u20AC\u00E9\u0416"), "A\x80\xE9?");
}

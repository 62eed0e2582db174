#include "framework/foundation/fonts/CharacterSet.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(CharacterSet, KeepsEachCharacterOnceInTheOrderFirstMetAndStartsOverWhenCleared) {
    CharacterSet set;
    set.collect(u"abca");
    // A pair beyond the first plane is one character.
    set.collect(u"b\U0001F600c\U0001F600\U0001F601");
    set.collect(u"");
    EXPECT_EQ(set.characters(), WString(u"abc\U0001F600\U0001F601"));
    set.clear();
    EXPECT_EQ(set.characters(), WString());
    set.collect(u"ca\U0001F600");
    EXPECT_EQ(set.characters(), WString(u"ca\U0001F600"));
}

}  // namespace
}  // namespace foundation

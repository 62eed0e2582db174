/*
 * Checks is_link, which takes a text with a start and a length and reports whether that span is an
 * address, as shown by its start, its ending or an @. Only the characters inside the span count.
 */
#include "sms/text/Links.h"

#include <gtest/gtest.h>

#include "framework/platform/text/Unicode.h"

namespace pellow {

namespace {

TEST(Links, KnowsAddressesByTheirStartOrSuffix) {
    struct Case {
        const char16_t* text;
        bool link;
    };
    const Case cases[] = {
        {u"www.", true}, {u"http://", true}, {u"http:/", false},     {u"a.com", true},
        {u".ru", true},  {u"x.mobi", true},  {u"x.info", true},      {u"x.ua", true},
        {u"x.fl", true}, {u"x.Com", false},  {u"WWW.x", false},      {u"x.xyz", false},
        {u"ab", false},  {u"a.comx", false}, {u"me@mail.net", true}, {u"x.info/path", false},
    };
    for (const Case& c : cases) {
        const WStringView text = c.text;
        // The span length is cast to int, the type is_link takes. The UTF-8 text names the failing
        // case.
        EXPECT_EQ(is_link(text, 0, static_cast<int>(text.size())), c.link)
            << platform::utf16_to_utf8(text);
    }
}

TEST(Links, LooksOnlyAtTheSpan) {
    const WStringView text = u"see a.com now";
    // Span 4,5 is "a.com". Span 4,4 is "a.co", which is not a link, and span 0,2 is "se".
    EXPECT_TRUE(is_link(text, 4, 5));
    EXPECT_FALSE(is_link(text, 4, 4));
    EXPECT_FALSE(is_link(text, 0, 2));
    // A span reaching past the text is none.
    EXPECT_FALSE(is_link(text, 10, 5));
}

}  // namespace

}  // namespace pellow

/*
 * Tests the parser of applet descriptor text, a line-based "key = value" format that yields an
 * ordered list of applets with name, info and icon. Table-driven cases cover field attachment,
 * ignored lines, trimming, UTF-8 and empty names. A second test checks the caps on applet count
 * and input size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/platform/applets/AppletDescriptor.h"

using platform::AppletDescriptor;
using platform::AppletEntry;

namespace {

struct Case {
    const char* what;
    std::string text;
    std::vector<AppletEntry> applets;
};

}  // namespace

namespace platform {
// Defined inside namespace platform so that EXPECT_EQ on vectors of AppletEntry finds it through
// argument-dependent lookup.
bool operator==(const AppletEntry& a, const AppletEntry& b) {
    return a.name == b.name && a.info == b.info && a.icon == b.icon;
}
}  // namespace platform

TEST(AppletDescriptor, ReadsTheApplets) {
    const Case cases[] = {
        {"empty", "", {}},
        {"one applet, every field",
         "applet = Power\ninfo = Battery\nicon = \\Windows\\Icons\\power.bmp\n",
         {{u"Power", u"Battery", u"\\Windows\\Icons\\power.bmp"}}},
        {"fields describe the applet begun last; indices in file order",
         "applet = A\napplet = B\ninfo = of B\n",
         {{u"A", u"", u""}, {u"B", u"of B", u""}}},
        {"lines before the first applet, comments, unknown keys and lines without '='",
         "info = lost\n# applet = no\nhelp = x\nplain line\napplet = A\nname = x\n",
         {{u"A", u"", u""}}},
        {"blanks and CRLF around keys and values; '=' in a value",
         "  applet\t=  Sounds & Alerts  \r\ninfo = a = b\r\n",
         {{u"Sounds & Alerts", u"a = b", u""}}},
        {"UTF-8 text", "applet = R\xc3\xa9glages\n", {{u"R\u00e9glages", u"", u""}}},
        {"an empty name is still an applet", "applet =\n", {{u"", u"", u""}}},
    };
    for (const Case& c : cases) {
        // Each case's description is printed on failure to name the case that broke.
        EXPECT_EQ(AppletDescriptor::parse(c.text).applets(), c.applets) << c.what;
    }
}

TEST(AppletDescriptor, KeepsToItsLimits) {
    std::string many;
    // The loop bound is inclusive, so it writes kMaxApplets + 1 applets, one more than fits.
    // Expecting "I255" as the last info ties this test to kMaxApplets being 256.
    for (size_t i = 0; i <= AppletDescriptor::kMaxApplets; ++i) {
        many += "applet = A" + std::to_string(i) + "\ninfo = I" + std::to_string(i) + "\n";
    }
    const auto applets = AppletDescriptor::parse(many).applets();
    ASSERT_EQ(applets.size(), AppletDescriptor::kMaxApplets);
    // The info of the applet that did not fit does not land on the last one.
    EXPECT_EQ(applets.back().info, u"I255");

    std::string huge = "applet = A\n";
    // Padding with '#' makes the rest a comment line, so without the byte limit the text would
    // parse as one applet "A". An empty result shows the whole oversized text is refused.
    huge.resize(AppletDescriptor::kMaxBytes + 1, '#');
    EXPECT_TRUE(AppletDescriptor::parse(huge).applets().empty());
}

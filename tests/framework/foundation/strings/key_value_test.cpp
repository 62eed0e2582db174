/*
 * Checks convert_value, which parses text into a bool, int, double, int pair or string. It also
 * checks get_value, which looks a key up through any table with a get_text method and converts the
 * text found. A failed conversion returns false and keeps the old value. Bools accept only the
 * exact spellings listed by boolean_names.
 */
#include "framework/foundation/strings/KeyValue.h"

#include <gtest/gtest.h>

#include <map>

namespace foundation {

namespace {

// Stands in for the language table: anything with get_text works.
class FakeTable {
public:
    // The rows are moved in, and a lookup needs an exact key match.
    explicit FakeTable(std::map<WString, WString> rows) : rows_(std::move(rows)) {}

    // This has the get_text shape that get_value calls. On a hit it returns true with the text; on
    // a miss it returns false and leaves out untouched.
    bool get_text(const WString& key, WString& out) const {
        const auto it = rows_.find(key);
        if (it == rows_.end()) {
            return false;
        }
        out = it->second;
        return true;
    }

private:
    std::map<WString, WString> rows_;
};

}  // namespace

TEST(BooleanNames, WritingUsesTheFirstRowOfEachValue) {
    EXPECT_EQ(bool_name(true), u"true");
    EXPECT_EQ(bool_name(false), u"false");
    // There are eight rows. Writing a bool uses the first row of its value, while reading accepts
    // any row, such as the "1" at index 6.
    ASSERT_EQ(boolean_names().size(), 8u);
    EXPECT_EQ(boolean_names()[6].name, u"1");
    EXPECT_TRUE(boolean_names()[6].value);
}

TEST(KeyValue, BoolAcceptsOnlyTheWholeNames) {
    struct Case {
        const char* name;
        WStringView text;
        bool ok;
        bool want;
    };
    const Case cases[] = {
        {"true", u"true", true, true},
        {"False", u"False", true, false},
        {"TRUE", u"TRUE", true, true},
        {"0", u"0", true, false},
        {"1", u"1", true, true},
        {"mixed case", u"tRue", false, false},
        {"trailing blank", u"true ", false, false},
        {"leading blank", u" false", false, false},
        {"yes", u"yes", false, false},
        {"empty", u"", false, false},
    };
    for (const Case& c : cases) {
        // Start from the opposite of the wanted value so a store is visible.
        bool value = !c.want;
        EXPECT_EQ(convert_value(c.text, value), c.ok) << c.name;
        // On failure, value must still hold !want, which proves nothing was stored.
        EXPECT_EQ(value, c.ok ? c.want : !c.want) << c.name;
    }
}

TEST(KeyValue, NumbersIgnoreTrailingTextAndKeepOldValueOnFailure) {
    int i = 5;
    // Leading blanks are skipped and reading stops at the first non-digit, so " 32 apples" gives
    // 32.
    EXPECT_TRUE(convert_value(u" 32 apples", i));
    EXPECT_EQ(i, 32);
    EXPECT_FALSE(convert_value(u"x", i));  // the parser stores 0 here; the setting must not
    EXPECT_EQ(i, 32);

    double d = 2.0;
    EXPECT_TRUE(convert_value(u"3.5", d));
    EXPECT_DOUBLE_EQ(d, 3.5);
    EXPECT_FALSE(convert_value(u".", d));
    EXPECT_DOUBLE_EQ(d, 3.5);

    std::pair<int, int> p{90, 90};
    // A pair needs two numbers. "8" alone fails and leaves both halves as they were.
    EXPECT_TRUE(convert_value(u"91 90", p));
    EXPECT_EQ(p, std::make_pair(91, 90));
    EXPECT_FALSE(convert_value(u"8", p));
    EXPECT_EQ(p, std::make_pair(91, 90));

    WString s;
    // Strings are taken whole, with leading and trailing blanks kept.
    EXPECT_TRUE(convert_value(u" text as is ", s));
    EXPECT_EQ(s, u" text as is ");
}

TEST(KeyValue, GetValueThroughATable) {
    const FakeTable table({{u"zoom_scale", u"3.5"},
                           {u"smart_zoom", u"yes"},
                           {u"settings_id", u"32"},
                           {u"stroke_speed", u"600 300"},
                           {u"board_style", u"glass_zoom"}});
    double zoom = 2.0;
    EXPECT_TRUE(get_value(table, u"zoom_scale", zoom));
    EXPECT_DOUBLE_EQ(zoom, 3.5);

    bool smart = true;
    // The row is found, but "yes" is not one of the boolean names, so the conversion fails and
    // smart keeps true.
    EXPECT_FALSE(get_value(table, u"smart_zoom", smart));
    EXPECT_TRUE(smart);

    int id = 0;
    EXPECT_TRUE(get_value(table, u"settings_id", id));
    EXPECT_EQ(id, 32);

    std::pair<int, int> speed;
    EXPECT_TRUE(get_value(table, u"stroke_speed", speed));
    EXPECT_EQ(speed, std::make_pair(600, 300));

    WString style;
    EXPECT_TRUE(get_value(table, u"board_style", style));
    EXPECT_EQ(style, u"glass_zoom");

    int missing = 7;
    // A missing key fails before any conversion, so missing keeps 7.
    EXPECT_FALSE(get_value(table, u"absent", missing));
    EXPECT_EQ(missing, 7);
}

}  // namespace foundation

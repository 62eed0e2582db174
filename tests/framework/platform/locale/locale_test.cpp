/*
 * Tests the built-in locales and the picture formatter, which turns a CivilTime into text from a
 * pattern such as "dd.MM.yyyy". LocaleInfo::built_in picks one of six locales by a loosely matched
 * name. LocaleInfo::current follows the device profile's locale and its per-pattern overrides, and
 * format_picture expands pattern letters with that locale's day and month names and AM/PM markers.
 * picture_without_seconds rewrites a time pattern so that it has no seconds field.
 */
#include "framework/platform/locale/LocaleInfo.h"

#include <gtest/gtest.h>

#include <fstream>

#include "framework/platform/device/Device.h"
#include "framework/platform/locale/PictureFormat.h"
#include "tests/support/TempDevice.h"

using namespace platform;

namespace {

void write_locale_profile(const TempDevice& device, const std::string& text) {
    std::ofstream(device.root() / "device.conf") << text;
    Device::current().reload_config();
}

// Defaults to US English so the pattern-letter tests share one set of names and markers.
WString format(WStringView picture, const CivilTime& time, const char* locale = "en-US") {
    return format_picture(picture, time, LocaleInfo::built_in(locale));
}

// Wednesday 22 November 2000, 14:05:09.
constexpr CivilTime sample = {2000, 11, 22, 14, 5, 9};

}  // namespace

TEST(LocaleInfo, EachBuiltInLocaleFormatsInItsOwnWay) {
    struct Case {
        const char* name;
        const char16_t* short_date;
        const char16_t* long_date;
        const char16_t* year_month;
        const char16_t* time;
    };
    // Each locale carries its own patterns for the short date, the long date, the year with month,
    // and the time. All four are applied to the same sample and compared in full.
    const Case cases[] = {
        {"en-US", u"11/22/2000", u"Wednesday, November 22, 2000", u"November, 2000", u"2:05:09 PM"},
        {"en-GB", u"22/11/2000", u"22 November 2000", u"November 2000", u"14:05:09"},
        {"de-DE", u"22.11.2000", u"Mittwoch, 22. November 2000", u"November 2000", u"14:05:09"},
        {"fr-FR", u"22/11/2000", u"mercredi 22 novembre 2000", u"novembre 2000", u"14:05:09"},
        {"ja-JP", u"2000/11/22", u"2000年11月22日", u"2000年11月", u"14:05:09"},
        {"ru-RU", u"22.11.2000", u"22 ноября 2000 г.", u"Ноябрь 2000", u"14:05:09"},
    };
    for (const Case& c : cases) {
        const LocaleInfo locale = LocaleInfo::built_in(c.name);
        EXPECT_EQ(locale.name, c.name);
        EXPECT_EQ(format_picture(locale.short_date, sample, locale), c.short_date) << c.name;
        EXPECT_EQ(format_picture(locale.long_date, sample, locale), c.long_date) << c.name;
        EXPECT_EQ(format_picture(locale.year_month, sample, locale), c.year_month) << c.name;
        EXPECT_EQ(format_picture(locale.time_format, sample, locale), c.time) << c.name;
    }
}

TEST(LocaleInfo, NamesMatchLooselyAndUnknownOnesFallBackToUsEnglish) {
    struct Case {
        const char* name;
        const char* given;
        const char* chosen;
    };
    // Case is ignored, '-' and '_' are treated alike, and a trailing ".encoding" or "@modifier" is
    // dropped. A language without a region is not enough to choose a locale, and any name with no
    // match gives en-US.
    constexpr Case cases[] = {
        {"exact", "de-DE", "de-DE"},
        {"any case", "DE-de", "de-DE"},
        {"host style", "fr_FR.UTF-8", "fr-FR"},
        {"with modifier", "de_DE@euro", "de-DE"},
        {"unknown", "xx-YY", "en-US"},
        {"language only", "de", "en-US"},
        {"empty", "", "en-US"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocaleInfo::built_in(c.given).name, c.chosen) << c.name;
    }
    // Exactly six locales are built in, the ones used by the formatting test.
    EXPECT_EQ(LocaleInfo::built_in_names().size(), 6u);
}

TEST(LocaleInfo, CurrentFollowsTheDeviceProfile) {
    TempDevice device;
    // A fresh device profile has no locale entry, so the current locale is US English.
    EXPECT_EQ(LocaleInfo::current()->name, "en-US");

    write_locale_profile(device, "locale = de-DE\n");
    LocaleInfo locale = *LocaleInfo::current();
    EXPECT_EQ(locale.name, "de-DE");
    EXPECT_EQ(locale.month_names[2], u"März");
    EXPECT_EQ(locale.short_date, u"dd.MM.yyyy");

    // Profile entries replace single patterns of the chosen locale, while its names, such as the
    // German day names, are kept.
    write_locale_profile(device,
                         "locale = de-DE\nshort_date = yyyy-MM-dd\nlong_date = d. MMMM\n"
                         "year_month = MM/yyyy\ntime_format = HH'h'mm\n");
    locale = *LocaleInfo::current();
    EXPECT_EQ(locale.short_date, u"yyyy-MM-dd");
    EXPECT_EQ(locale.long_date, u"d. MMMM");
    EXPECT_EQ(locale.year_month, u"MM/yyyy");
    EXPECT_EQ(locale.time_format, u"HH'h'mm");
    EXPECT_EQ(locale.day_names[0], u"Sonntag");

    // An empty override is treated as absent, so ja-JP's own short date pattern is used.
    write_locale_profile(device, "locale = ja-JP\nshort_date =\n");
    EXPECT_EQ(LocaleInfo::current()->short_date, u"yyyy/MM/dd");
}

TEST(PictureFormat, FieldsOfEveryWidth) {
    struct Case {
        const char* name;
        const char16_t* picture;
        CivilTime time;
        const char16_t* want;
    };
    // The length of a letter run picks the form. d and dd give the day without or with a leading
    // zero, ddd the abbreviated day name, and four or more letters the full name; M works the same
    // for months. y gives the year modulo 100 unpadded, yy pads it to two digits, and yyyy or
    // longer gives the whole year, for example 2005 as 5, 05 and 2005. h is the 12-hour clock,
    // showing 0 and 12 as 12, and H is the 24-hour clock. t gives one letter of the AM/PM marker
    // and tt the whole marker.
    const Case cases[] = {
        {"short numbers", u"d/M/yy", {2005, 3, 7, 0, 0, 0}, u"7/3/05"},
        {"padded numbers", u"dd.MM.yyyy", {2005, 3, 7, 0, 0, 0}, u"07.03.2005"},
        {"abbreviated names", u"ddd d MMM", {2005, 3, 7, 0, 0, 0}, u"Mon 7 Mar"},
        {"longer runs are the longest form",
         u"dddddd MMMMM yyyyy",
         {2005, 3, 7, 0, 0, 0},
         u"Monday March 2005"},
        {"one-letter year has no leading zero", u"y", {2005, 3, 7, 0, 0, 0}, u"5"},
        {"year beyond four digits", u"yyyy", {30827, 12, 31, 0, 0, 0}, u"30827"},
        {"midnight on the 12-hour clock", u"h:mm tt", {2005, 3, 7, 0, 5, 0}, u"12:05 AM"},
        {"noon on the 12-hour clock", u"h:mm tt", {2005, 3, 7, 12, 0, 0}, u"12:00 PM"},
        {"padded 12-hour clock, one-letter marker",
         u"hh:mm:ss t",
         {2005, 3, 7, 13, 7, 9},
         u"01:07:09 P"},
        {"unpadded 24-hour clock", u"H:m:s", {2005, 3, 7, 9, 5, 3}, u"9:5:3"},
        {"padded 24-hour clock", u"HH:mm:ss", {2005, 3, 7, 9, 5, 3}, u"09:05:03"},
        {"other characters are copied", u"[d] g", {2005, 3, 7, 0, 0, 0}, u"[7] g"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format(c.picture, c.time), c.want) << c.name;
    }
}

TEST(PictureFormat, QuotedText) {
    struct Case {
        const char* name;
        const char16_t* picture;
        const char16_t* want;
    };
    // Text between single quotes is copied as it stands, and two quotes in a row give one quote
    // whether inside or outside quoted text. An unclosed quote runs to the end of the pattern.
    constexpr Case cases[] = {
        {"quoted word", u"'Day' d", u"Day 22"},
        {"pattern letters in quotes stay", u"'hh:mm' H", u"hh:mm 14"},
        {"doubled quote inside quotes", u"h 'o''clock'", u"2 o'clock"},
        {"doubled quote outside quotes", u"''yy", u"'00"},
        {"unclosed quote runs to the end", u"d 'MMM", u"22 MMM"},
        {"empty picture", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format(c.picture, sample), c.want) << c.name;
    }
}

TEST(PictureFormat, AmPmDesignatorsOfTheLocale) {
    EXPECT_EQ(format(u"tt h:mm", {2000, 1, 1, 9, 30, 0}, "ja-JP"), u"午前 9:30");
    EXPECT_EQ(format(u"tt h:mm", {2000, 1, 1, 21, 30, 0}, "ja-JP"), u"午後 9:30");
    // tt adds nothing for de-DE, whose AM/PM markers are empty.
    EXPECT_EQ(format(u"h:mmtt", {2000, 1, 1, 21, 30, 0}, "de-DE"), u"9:30");
}

// A Russian month beside its day number takes the form the language gives
// it there; alone, or beside the day's name only, it is the month's own name.
TEST(PictureFormat, MonthNamesBesideTheDayNumber) {
    struct Case {
        const char16_t* picture;
        const char* locale;
        const char16_t* want;
    };
    // The order of day and month does not matter: MMMM before or after a day number takes the form
    // used with a number, while the abbreviation MMM has one form. de-DE has no second form.
    const Case cases[] = {
        {u"dd MMMM", "ru-RU", u"22 ноября"}, {u"MMMM dd", "ru-RU", u"ноября 22"},
        {u"MMMM", "ru-RU", u"Ноябрь"},       {u"dddd, MMMM", "ru-RU", u"Среда, Ноябрь"},
        {u"d MMM", "ru-RU", u"22 ноя"},      {u"dd MMMM", "de-DE", u"22 November"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format(c.picture, sample, c.locale), c.want) << c.locale;
    }
}

TEST(PictureFormat, InvalidTimesAreRefused) {
    // Each is refused with an empty string whatever the pattern, even plain quoted text. The last
    // one is a negative year.
    const CivilTime invalid[] = {
        {2001, 2, 29, 0, 0, 0},
        {2001, 13, 1, 0, 0, 0},
        {2001, 1, 1, 24, 0, 0},
        {-1, 1, 1, 0, 0, 0},
    };
    for (const CivilTime& time : invalid) {
        EXPECT_EQ(format(u"'x'", time), u"") << time.year << "-" << time.month;
    }
}

TEST(PictureFormat, SecondsAndTheirSeparatorAreDropped) {
    struct Case {
        const char* name;
        const char16_t* picture;
        const char16_t* want;
    };
    // The seconds run is removed together with one separator: the one before it, or the one after
    // it when seconds come first. A quoted separator goes with the seconds, and an s inside quotes
    // is text, not seconds.
    constexpr Case cases[] = {
        {"US", u"h:mm:ss tt", u"h:mm tt"},
        {"24-hour", u"HH:mm:ss", u"HH:mm"},
        {"marker first", u"tt h:mm:ss", u"tt h:mm"},
        {"seconds first take the separator after", u"ss:mm", u"mm"},
        {"quoted separator", u"H'h'mm'm'ss", u"H'h'mm"},
        {"no seconds", u"HH.mm", u"HH.mm"},
        {"quoted s is not seconds", u"HH:mm 's'", u"HH:mm 's'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture_without_seconds(c.picture), c.want) << c.name;
    }
}

/*
 * Builds LocaleInfo values from a fixed table of six locales, whose rows point at shared constant
 * arrays of month and day names. built_in normalizes the requested name and each table name the
 * same way, copies the first matching row into a LocaleInfo, and falls back to the table's first
 * row. current starts from the profile's locale, lays the profile's picture overrides over it, and
 * caches the result behind a mutex. It rebuilds only when Device::config_generation changes.
 */
#include "framework/platform/locale/LocaleInfo.h"

#include <mutex>

#include "framework/platform/device/Device.h"
#include "framework/platform/text/Unicode.h"

namespace platform {
namespace {

using MonthNames = std::array<const char16_t*, 12>;
using DayNames = std::array<const char16_t*, 7>;

// One table row. The name arrays are held by reference, so rows can share them: en-US and en-GB
// use the same English arrays. genitive_months stays null for languages without a separate month
// form beside a day, which leaves LocaleInfo::genitive_month_names empty.
struct LocaleData {
    const char* name;
    const char16_t* short_date;
    const char16_t* long_date;
    const char16_t* year_month;
    const char16_t* time_format;
    const MonthNames& months;
    const MonthNames& short_months;
    const DayNames& days;
    const DayNames& short_days;
    const char16_t* am;
    const char16_t* pm;
    const MonthNames* genitive_months = nullptr;
};

constexpr MonthNames english_months = {u"January",   u"February", u"March",    u"April",
                                       u"May",       u"June",     u"July",     u"August",
                                       u"September", u"October",  u"November", u"December"};
constexpr MonthNames english_short_months = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                             u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
constexpr DayNames english_days = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                   u"Thursday", u"Friday", u"Saturday"};
constexpr DayNames english_short_days = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};

constexpr MonthNames german_months = {u"Januar",    u"Februar", u"März",     u"April",
                                      u"Mai",       u"Juni",    u"Juli",     u"August",
                                      u"September", u"Oktober", u"November", u"Dezember"};
constexpr MonthNames german_short_months = {u"Jan", u"Feb", u"Mrz", u"Apr", u"Mai", u"Jun",
                                            u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
constexpr DayNames german_days = {u"Sonntag",    u"Montag",  u"Dienstag", u"Mittwoch",
                                  u"Donnerstag", u"Freitag", u"Samstag"};
constexpr DayNames german_short_days = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};

constexpr MonthNames french_months = {u"janvier",   u"février", u"mars",     u"avril",
                                      u"mai",       u"juin",    u"juillet",  u"août",
                                      u"septembre", u"octobre", u"novembre", u"décembre"};
constexpr MonthNames french_short_months = {u"janv.", u"févr.", u"mars",  u"avr.",
                                            u"mai",   u"juin",  u"juil.", u"août",
                                            u"sept.", u"oct.",  u"nov.",  u"déc."};
constexpr DayNames french_days = {u"dimanche", u"lundi",    u"mardi", u"mercredi",
                                  u"jeudi",    u"vendredi", u"samedi"};
constexpr DayNames french_short_days = {u"dim.", u"lun.", u"mar.", u"mer.",
                                        u"jeu.", u"ven.", u"sam."};

// There is no separate abbreviated month list: the ja-JP row passes these names as both its full
// and its abbreviated months.
constexpr MonthNames japanese_months = {u"1月", u"2月", u"3月", u"4月",  u"5月",  u"6月",
                                        u"7月", u"8月", u"9月", u"10月", u"11月", u"12月"};
constexpr DayNames japanese_days = {u"日曜日", u"月曜日", u"火曜日", u"水曜日",
                                    u"木曜日", u"金曜日", u"土曜日"};
constexpr DayNames japanese_short_days = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};

// Russian from the C library's ru_RU data: the stand-alone month names
// (alt_mon) and those of a date with its day (mon), the day names, and the
// numeric date d_fmt "%d.%m.%Y" and time t_fmt "%T". The C library has no long
// date or year-and-month picture: those follow the Unicode locale data's
// "d MMMM y 'г.'" and "LLLL y".
constexpr MonthNames russian_months = {u"Январь",   u"Февраль", u"Март",   u"Апрель",
                                       u"Май",      u"Июнь",    u"Июль",   u"Август",
                                       u"Сентябрь", u"Октябрь", u"Ноябрь", u"Декабрь"};
// The only genitive array in the table. full_month_name in PictureFormat picks it whenever a
// picture also shows the day number. The ru-RU long date "d MMMM yyyy 'г.'" therefore gets these
// forms, while "MMMM yyyy" keeps the stand-alone ones.
constexpr MonthNames russian_genitive_months = {u"января",   u"февраля", u"марта",  u"апреля",
                                                u"мая",      u"июня",    u"июля",   u"августа",
                                                u"сентября", u"октября", u"ноября", u"декабря"};
constexpr MonthNames russian_short_months = {u"янв", u"фев", u"мар", u"апр", u"мая", u"июн",
                                             u"июл", u"авг", u"сен", u"окт", u"ноя", u"дек"};
constexpr DayNames russian_days = {u"Воскресенье", u"Понедельник", u"Вторник", u"Среда",
                                   u"Четверг",     u"Пятница",     u"Суббота"};
constexpr DayNames russian_short_days = {u"Вс", u"Пн", u"Вт", u"Ср", u"Чт", u"Пт", u"Сб"};

// The first entry is the fallback for names not in the table.
const LocaleData locale_table[] = {
    {"en-US", u"M/d/yyyy", u"dddd, MMMM dd, yyyy", u"MMMM, yyyy", u"h:mm:ss tt", english_months,
     english_short_months, english_days, english_short_days, u"AM", u"PM"},
    {"en-GB", u"dd/MM/yyyy", u"dd MMMM yyyy", u"MMMM yyyy", u"HH:mm:ss", english_months,
     english_short_months, english_days, english_short_days, u"AM", u"PM"},
    {"de-DE", u"dd.MM.yyyy", u"dddd, d. MMMM yyyy", u"MMMM yyyy", u"HH:mm:ss", german_months,
     german_short_months, german_days, german_short_days, u"", u""},
    {"fr-FR", u"dd/MM/yyyy", u"dddd d MMMM yyyy", u"MMMM yyyy", u"HH:mm:ss", french_months,
     french_short_months, french_days, french_short_days, u"", u""},
    {"ja-JP", u"yyyy/MM/dd", u"yyyy'年'M'月'd'日'", u"yyyy'年'M'月'", u"H:mm:ss", japanese_months,
     japanese_months, japanese_days, japanese_short_days, u"午前", u"午後"},
    {"ru-RU", u"dd.MM.yyyy", u"d MMMM yyyy 'г.'", u"MMMM yyyy", u"HH:mm:ss", russian_months,
     russian_short_months, russian_days, russian_short_days, u"", u"", &russian_genitive_months},
};

// "de_DE.UTF-8" and "DE-de" both become "de-de".
std::string normalized(std::string_view name) {
    std::string out;
    // Everything from the first '.' or '@' on is dropped, so an encoding or modifier suffix never
    // takes part in the match.
    for (const char c : name) {
        if (c == '.' || c == '@') {
            break;
        }
        // Underscores become hyphens and only ASCII capitals are lowercased; any other byte,
        // including the bytes of non-ASCII UTF-8, is kept as it is.
        out += c == '_' ? '-' : (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return out;
}

// Copies every picture and name into the owning WString fields of a fresh LocaleInfo, so the
// result does not point into the table. The bounds 12 and 7 are the sizes of MonthNames and
// DayNames.
LocaleInfo from_data(const LocaleData& data) {
    LocaleInfo info;
    info.name = data.name;
    info.short_date = data.short_date;
    info.long_date = data.long_date;
    info.year_month = data.year_month;
    info.time_format = data.time_format;
    for (size_t i = 0; i < 12; ++i) {
        info.month_names[i] = data.months[i];
        info.abbreviated_month_names[i] = data.short_months[i];
        // Without a genitive array these names stay empty, and full_month_name takes an empty one
        // to mean "use the ordinary name".
        if (data.genitive_months) {
            info.genitive_month_names[i] = (*data.genitive_months)[i];
        }
    }
    for (size_t i = 0; i < 7; ++i) {
        info.day_names[i] = data.days[i];
        info.abbreviated_day_names[i] = data.short_days[i];
    }
    info.am = data.am;
    info.pm = data.pm;
    return info;
}

}  // namespace

// Linear search with both sides normalized, so "ja_JP" finds the "ja-JP" row.
LocaleInfo LocaleInfo::built_in(std::string_view name) {
    const std::string wanted = normalized(name);
    for (const LocaleData& data : locale_table) {
        if (normalized(data.name) == wanted) {
            return from_data(data);
        }
    }
    // No match, an empty name included, yields en-US, the table's first row.
    return from_data(locale_table[0]);
}

// Names come out as the table spells them, in table order, not normalized.
std::vector<std::string> LocaleInfo::built_in_names() {
    std::vector<std::string> names;
    for (const LocaleData& data : locale_table) {
        names.push_back(data.name);
    }
    return names;
}

std::shared_ptr<const LocaleInfo> LocaleInfo::current() {
    // The static mutex guards the cached pointer and its generation together, so a reader never
    // sees one without the other.
    static std::mutex mutex;
    static std::shared_ptr<const LocaleInfo> cached;
    static unsigned cached_generation = 0;
    std::lock_guard lock(mutex);
    const unsigned generation = Device::config_generation();
    // The null check on cached makes the first call build even when the generation happens to
    // equal the initial 0.
    if (cached && generation == cached_generation) {
        return cached;
    }
    const DeviceConfig& config = Device::current().config();
    // Any profile value that matches no table row, an empty one included, ends up as en-US through
    // built_in.
    auto info = std::make_shared<LocaleInfo>(built_in(config.get_string("locale", "en-US")));
    // Pairs each profile key with the field it replaces. The pointers aim into info while it is
    // still unpublished, so no other caller can observe the changes.
    const std::pair<const char*, WString*> overrides[] = {
        {"short_date", &info->short_date},
        {"long_date", &info->long_date},
        {"year_month", &info->year_month},
        {"time_format", &info->time_format},
    };
    for (const auto& [key, picture] : overrides) {
        // An empty profile value keeps the locale's own picture; a nonempty one is converted from
        // UTF-8 and replaces the picture whole.
        if (const std::string value = config.get_string(key); !value.empty()) {
            *picture = utf8_to_utf16(value);
        }
    }
    // A previous LocaleInfo stays alive for callers that still hold its shared_ptr.
    cached = std::move(info);
    cached_generation = generation;
    return cached;
}

}  // namespace platform

#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/platform/text/WString.h"

namespace platform {

// The device's regional settings: the date and time pictures and the names
// they show. Pictures use the phone's syntax (see format_picture). The data is
// a built-in table, so formats never depend on the locales installed on the host.
struct LocaleInfo {
    std::string name;  // "en-US"
    WString short_date;
    WString long_date;
    WString year_month;
    WString time_format;
    std::array<WString, 12> month_names;  // January first
    // The month names a date with its day number shows ("22 ноября" beside
    // "ноябрь"); empty in languages whose month names do not change.
    std::array<WString, 12> genitive_month_names;
    std::array<WString, 12> abbreviated_month_names;
    std::array<WString, 7> day_names;  // Sunday first
    std::array<WString, 7> abbreviated_day_names;
    WString am;
    WString pm;

    // The table entry for a locale name ("de-DE"; case, "_" for "-" and a
    // ".encoding" or "@modifier" suffix do not matter); en-US for any other name.
    static LocaleInfo built_in(std::string_view name);
    static std::vector<std::string> built_in_names();

    // The device's locale: the profile's "locale", with its pictures replaced
    // by the profile's "short_date", "long_date", "year_month" and
    // "time_format" where those are present and not empty. Built once per
    // profile read (dates are formatted by the thousand).
    static std::shared_ptr<const LocaleInfo> current();
};

}  // namespace platform

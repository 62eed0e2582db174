/*
 * Maps a language identifier to an upper-case English name and a two-letter code through a
 * constant table built at compile time. The identifier's low 10 bits index the table, and
 * identifiers past its end or at rows never filled give empty strings. language_name reads the
 * identifier from the device configuration and then does the same lookup.
 */
#include "framework/foundation/strings/LanguageNames.h"

#include <array>

#include "framework/foundation/strings/Strings.h"
#include "framework/platform/device/Device.h"

namespace foundation {

namespace {

// Both pointers refer to string literals, so a row can be copied by value and the text outlives
// it.
struct LanguageRow {
    const char* code;
    const char* name;
};

// Indexed by the primary language identifier (the low 10 bits of a LANGID).
constexpr std::array<LanguageRow, 0x62> make_language_table() {
    // Every row starts as two empty literals, so the lookup never meets a null pointer for an
    // unnamed identifier.
    std::array<LanguageRow, 0x62> t{};
    for (auto& row : t) {
        row = {"", ""};
    }
    t[0x01] = {"AR", "ARABIC"};
    t[0x02] = {"BG", "BULGARIAN"};
    t[0x03] = {"CA", "CATALAN"};
    t[0x04] = {"ZH", "CHINESE"};
    t[0x05] = {"CS", "CZECH"};
    t[0x06] = {"DA", "DANISH"};
    t[0x07] = {"DE", "GERMAN"};
    t[0x08] = {"EL", "GREEK"};
    t[0x09] = {"EN", "ENGLISH"};
    t[0x0a] = {"ES", "SPANISH"};
    t[0x0b] = {"FI", "FINNISH"};
    t[0x0c] = {"FR", "FRENCH"};
    t[0x0d] = {"HE", "HEBREW"};
    t[0x0e] = {"HU", "HUNGARIAN"};
    t[0x0f] = {"IS", "ICELANDIC"};
    t[0x10] = {"IT", "ITALIAN"};
    t[0x11] = {"JA", "JAPANESE"};
    t[0x12] = {"KO", "KOREAN"};
    t[0x13] = {"NL", "DUTCH"};
    t[0x14] = {"NO", "NORWEGIAN"};
    t[0x15] = {"PL", "POLISH"};
    t[0x16] = {"PT", "PORTUGUESE"};
    t[0x18] = {"RO", "ROMANIAN"};
    t[0x19] = {"RU", "RUSSIAN"};
    t[0x1a] = {"HR", "CROATIAN"};
    t[0x1b] = {"SK", "SLOVAK"};
    t[0x1c] = {"SQ", "ALBANIAN"};
    t[0x1d] = {"SV", "SWEDISH"};
    t[0x1e] = {"TH", "THAI"};
    t[0x1f] = {"TR", "TURKISH"};
    t[0x20] = {"UR", "URDU"};
    t[0x21] = {"ID", "INDONESIAN"};
    t[0x22] = {"UK", "UKRAINIAN"};
    t[0x23] = {"BE", "BYELORUSSIAN"};
    t[0x24] = {"SL", "SLOVENIAN"};
    t[0x25] = {"ET", "ESTONIAN"};
    t[0x26] = {"", "LATVIAN"};
    t[0x27] = {"LT", "LITHUANIAN"};
    t[0x29] = {"FA", "PERSIAN"};
    t[0x2a] = {"VI", "VIETNAMESE"};
    t[0x2b] = {"HY", "ARMENIAN"};
    t[0x2c] = {"AZ", "AZERBAIJANI"};
    t[0x2d] = {"EU", "BASQUE"};
    t[0x2f] = {"MK", "MACEDONIAN"};
    t[0x36] = {"AF", "AFRIKAANS"};
    t[0x37] = {"KA", "GEORGIAN"};
    t[0x38] = {"FO", "FAROESE"};
    t[0x39] = {"HI", "HINDI"};
    t[0x3e] = {"MS", "MALAY"};
    t[0x3f] = {"KK", "KAZAKH"};
    t[0x41] = {"SW", "SWAHILI"};
    t[0x43] = {"UZ", "UZBEK"};
    t[0x44] = {"TT", "TATAR"};
    t[0x45] = {"", "BENGALI"};
    t[0x46] = {"PA", "PUNJABI"};
    t[0x47] = {"GU", "GUJARATI"};
    t[0x48] = {"OR", "ORIYA"};
    t[0x49] = {"TA", "TAMIL"};
    t[0x4a] = {"TE", "TELUGU"};
    t[0x4b] = {"KN", "KANNADA"};
    t[0x4c] = {"ML", "MALAYALAM"};
    t[0x4d] = {"AS", "ASSAMESE"};
    t[0x4e] = {"MR", "MARATHI"};
    t[0x4f] = {"SA", "SANSKRIT"};
    t[0x59] = {"SD", "SINDHI"};
    t[0x60] = {"KS", "KASHMIRI"};
    t[0x61] = {"NE", "NEPALI"};
    return t;
}

// Built once at compile time; its 0x62 rows cover identifiers 0 to 0x61.
constexpr auto kLanguages = make_language_table();

}  // namespace

WString language_name_of(unsigned language_id, WString* code) {
    // Only the low 10 bits select the language: 0x0409 gives 0x09, the English row.
    const unsigned id = language_id & 0x3FF;
    // Identifiers from 0x62 to 0x3FF fall outside the table and get the empty row.
    const LanguageRow row = id < kLanguages.size() ? kLanguages[id] : LanguageRow{"", ""};
    // The code is written only when the caller passed somewhere to put it.
    if (code) {
        *code = wide_from_cstring(row.code);
    }
    return wide_from_cstring(row.name);
}

WString language_name(WString* code) {
    // Without a configured language_id the default 0x0409 is used, so the answer is then ENGLISH.
    const auto id = platform::Device::current().config().get_int("language_id", 0x0409);
    return language_name_of(static_cast<unsigned>(id), code);
}

}  // namespace foundation

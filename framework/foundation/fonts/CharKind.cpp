#include "framework/foundation/fonts/CharKind.h"

#include <algorithm>
#include <iterator>

#include <hb.h>

namespace foundation {

namespace {

struct KindRange {
    char32_t first;
    char32_t last;
    CharKind kind;
};

// In order, without overlaps. Ranges are whole blocks where a block needs
// shaping as a whole; a character of such a block that would do without
// costs only a little more time.
constexpr KindRange kKindRanges[] = {
    {0x0300, 0x036F, CharKind::shaped},         // combining diacritical marks
    {0x0483, 0x0489, CharKind::shaped},         // Cyrillic combining marks
    {0x0590, 0x08FF, CharKind::right_to_left},  // Hebrew, Arabic, Syriac, Thaana, N'Ko ...
    {0x0900, 0x0DFF, CharKind::shaped},         // Devanagari .. Sinhala
    {0x0E00, 0x0FFF, CharKind::shaped},         // Thai, Lao, Tibetan
    {0x1000, 0x109F, CharKind::shaped},         // Myanmar
    {0x1100, 0x11FF, CharKind::shaped},         // conjoining Hangul jamo
    {0x1700, 0x17FF, CharKind::shaped},         // Philippine scripts, Khmer
    {0x1800, 0x18AF, CharKind::shaped},         // Mongolian
    {0x1900, 0x1AFF, CharKind::shaped},         // Limbu .. combining marks extended
    {0x1B00, 0x1C4F, CharKind::shaped},         // Balinese .. Lepcha
    {0x1CD0, 0x1CFF, CharKind::shaped},         // Vedic extensions
    {0x1DC0, 0x1DFF, CharKind::shaped},         // combining marks supplement
    {0x200C, 0x200D, CharKind::shaped},         // zero-width (non-)joiner
    {0x200E, 0x200F, CharKind::right_to_left},  // direction marks
    {0x202A, 0x202E, CharKind::right_to_left},  // embeddings and overrides
    {0x2066, 0x2069, CharKind::right_to_left},  // isolates
    {0x20D0, 0x20FF, CharKind::shaped},         // combining marks for symbols
    {0x302A, 0x302F, CharKind::shaped},         // ideographic tone marks
    {0x3099, 0x309A, CharKind::shaped},         // combining kana voicing marks
    {0xA800, 0xA82F, CharKind::shaped},         // Syloti Nagri
    {0xA840, 0xA8FF, CharKind::shaped},         // Phags-pa .. Devanagari extended
    {0xA900, 0xA9DF, CharKind::shaped},         // Kayah Li .. Javanese
    {0xA9E0, 0xAAFF, CharKind::shaped},         // Myanmar extended, Cham, Tai Viet
    {0xABC0, 0xABFF, CharKind::shaped},         // Meetei Mayek
    {0xFB1D, 0xFDFF, CharKind::right_to_left},  // Hebrew and Arabic presentation forms
    {0xFE00, 0xFE0F, CharKind::shaped},         // variation selectors
    {0xFE20, 0xFE2F, CharKind::shaped},         // combining half marks
    {0xFE70, 0xFEFF, CharKind::right_to_left},  // Arabic presentation forms B
    {0x10800, 0x10FFF, CharKind::right_to_left},
    {0x11000, 0x11FFF, CharKind::shaped},  // Brahmi and the other historic Indic scripts
    {0x1E800, 0x1EFFF, CharKind::right_to_left},
    {0x1F1E6, 0x1F1FF, CharKind::shaped},  // regional indicators (flags)
    {0x1F3FB, 0x1F3FF, CharKind::shaped},  // skin tone modifiers
    {0xE0020, 0xE007F, CharKind::shaped},  // tags
    {0xE0100, 0xE01EF, CharKind::shaped},  // variation selectors supplement
};

}  // namespace

CharKind char_kind(char32_t code_point) {
    if (code_point < 0x0300) {
        return CharKind::simple;
    }
    const auto* end = std::end(kKindRanges);
    const auto* range = std::lower_bound(
        std::begin(kKindRanges), end, code_point,
        [](const KindRange& candidate, char32_t value) { return candidate.last < value; });
    return range != end && range->first <= code_point ? range->kind : CharKind::simple;
}

bool extends_cluster(char32_t code_point) {
    if (code_point < 0x0300) {
        return false;
    }
    if (code_point == 0x200C || code_point == 0x200D ||
        (code_point >= 0xFE00 && code_point <= 0xFE0F) ||
        (code_point >= 0x1F3FB && code_point <= 0x1F3FF) ||
        (code_point >= 0xE0020 && code_point <= 0xE007F) ||
        (code_point >= 0xE0100 && code_point <= 0xE01EF)) {
        return true;
    }
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), code_point)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

}  // namespace foundation

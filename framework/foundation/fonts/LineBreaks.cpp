#include "framework/foundation/fonts/LineBreaks.h"

#include <algorithm>
#include <iterator>

namespace foundation {

// Han, kana and the punctuation and forms that go with them: text written
// without blanks, which may break beside any of them.
bool is_ideographic(char32_t point) {
    return (point >= 0x2E80 && point <= 0x31FF) || (point >= 0x3200 && point <= 0x4DBF) ||
           (point >= 0x4E00 && point <= 0x9FFF) || (point >= 0xF900 && point <= 0xFAFF) ||
           (point >= 0xFE30 && point <= 0xFE4F) || (point >= 0xFF01 && point <= 0xFF9F) ||
           (point >= 0x20000 && point <= 0x3FFFF);
}

// Marks that close what comes before them, and never start a line.
bool never_starts_line(char32_t point) {
    static constexpr char32_t kClosing[] = {
        u'.',   u',',   u':',   u';',   u'!',   u'?',   u')',   u']',   u'}',   0x3001, 0x3002,
        0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B, 0x30FC, 0xFF01,
        0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF61, 0xFF63, 0xFF64};
    return std::find(std::begin(kClosing), std::end(kClosing), point) != std::end(kClosing);
}

// Marks that open what follows them, and never end a line.
bool never_ends_line(char32_t point) {
    static constexpr char32_t kOpening[] = {u'(',   u'[',   u'{',   0x3008, 0x300A, 0x300C,
                                            0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A,
                                            0xFF08, 0xFF3B, 0xFF5B, 0xFF62};
    return std::find(std::begin(kOpening), std::end(kOpening), point) != std::end(kOpening);
}

}  // namespace foundation

#pragma once

#include <cstddef>

#include "framework/platform/text/WString.h"

namespace foundation {

// The code point that starts at unit i, moving i past it: a surrogate pair
// is one code point of two units; a lone surrogate stands for itself (the
// face draws it as a missing glyph).
inline char32_t next_code_point(WStringView text, size_t& i) {
    const char32_t unit = text[i++];
    if (unit >= 0xD800 && unit < 0xDC00 && i < text.size() && text[i] >= 0xDC00 &&
        text[i] < 0xE000) {
        const char32_t low = text[i++];
        return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    return unit;
}

}  // namespace foundation

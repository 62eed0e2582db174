#pragma once

#include "framework/foundation/fonts/CharKind.h"
#include "framework/foundation/fonts/GlyphCache.h"

namespace foundation {

// Whether a character is drawn the plain way, as text in the face's own
// scripts always was: one glyph of the face itself, placed by its advance,
// left to right. A text of such characters needs no laid-out line
// (TextLine), which keeps the common case as cheap as it ever was. Control
// characters are drawn by the face as they always were.
inline bool is_plain_character(GlyphCache& glyphs, char32_t code_point) {
    if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0)) {
        return true;
    }
    return char_kind(code_point) == CharKind::simple && glyphs.has_cached(code_point);
}

// The advance of a plain character, -1 for any other: one look into the
// glyph cache, as the plain path always took.
inline int plain_advance(GlyphCache& glyphs, char32_t code_point) {
    if (code_point >= 0x300 && char_kind(code_point) != CharKind::simple) {
        return -1;
    }
    const Glyph& glyph = glyphs.known(code_point);
    const bool control = code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
    return glyph.index != 0 || control ? glyph.advance : -1;
}

}  // namespace foundation

#pragma once

namespace foundation {

// What a character asks of the text layout beyond its own glyph and
// advance. Most text (Latin, Greek, Cyrillic, Han, Kana, Hangul syllables)
// is simple: each character is one glyph, placed after the one before.
enum class CharKind : unsigned char {
    simple,
    // Its shape or place depends on its neighbours: combining marks, the
    // letters of the Indic scripts, Thai and their kin, joiners, variation
    // selectors and the parts of emoji sequences.
    shaped,
    // Written right to left (Hebrew, Arabic and their kin) or a mark that
    // changes the direction of the text around it.
    right_to_left,
};

CharKind char_kind(char32_t code_point);

// Whether the character belongs to the cluster of the one before it: a
// combining mark, a joiner or a selector, which must come from the same face
// as its base and never be parted from it.
bool extends_cluster(char32_t code_point);

}  // namespace foundation

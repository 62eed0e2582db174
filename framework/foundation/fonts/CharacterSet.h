#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "framework/platform/text/WString.h"

namespace foundation {

// The characters of many texts, each once, in the order first met: what a
// list renders ahead (Font::prepare_glyphs) so that drawing its texts later
// renders no glyph. A surrogate pair is one character.
class CharacterSet {
public:
    void clear();
    void collect(WStringView text);

    const WString& characters() const { return characters_; }
    // The words (runs between spaces) that hold a character whose glyph
    // depends on its neighbours (shaped or right-to-left scripts), each once,
    // each followed by a space: rendered word by word, they give the forms
    // the characters take in context.
    const WString& words() const { return words_; }

private:
    std::vector<bool> seen_;
    // Those beyond the first plane, as their two code units.
    std::vector<uint32_t> pairs_;
    WString characters_;
    std::unordered_set<WString> word_set_;
    WString words_;
};

}  // namespace foundation

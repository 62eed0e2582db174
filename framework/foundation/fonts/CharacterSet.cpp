/*
 * Gathers each distinct character of the texts given to collect, in the order first met, and apart
 * from them each distinct word that holds a shaped or right-to-left character. Single units are
 * marked in a 65536-entry bitmap; surrogate pairs are kept in a short list searched linearly.
 * clear keeps the bitmap's size so that the next collect reuses it.
 */
#include "framework/foundation/fonts/CharacterSet.h"

#include <algorithm>

#include "framework/foundation/fonts/CharKind.h"

namespace foundation {

void CharacterSet::clear() {
    seen_.assign(seen_.size(), false);
    pairs_.clear();
    characters_.clear();
    word_set_.clear();
    words_.clear();
}

void CharacterSet::collect(WStringView text) {
    if (seen_.empty()) {
        seen_.resize(0x10000);
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // The pair's key is the high unit in the upper 16 bits and the next unit below it (D83D
        // followed by DE00 gives 0xD83DDE00). A high surrogate that ends the text falls to the
        // else branch and is recorded as a unit of its own.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size()) {
            const uint32_t pair = static_cast<uint32_t>(unit) << 16 | text[i + 1];
            if (std::find(pairs_.begin(), pairs_.end(), pair) == pairs_.end()) {
                pairs_.push_back(pair);
                characters_ += text.substr(i, 2);
            }
            ++i;
        } else if (!seen_[unit]) {
            seen_[unit] = true;
            characters_ += unit;
        }
    }
    size_t start = 0;
    bool contextual = false;
    // i runs one past the end so that the last word is closed as well.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u' ' || text[i] == u'\n') {
            // The second member of emplace's result is false for a word already met, so words_
            // gets each word once.
            if (contextual && word_set_.emplace(text.substr(start, i - start)).second) {
                words_ += text.substr(start, i - start);
                words_ += u' ';
            }
            start = i + 1;
            contextual = false;
        } else if (text[i] >= 0x300 && (text[i] < 0xD800 || text[i] >= 0xE000) &&
                   char_kind(text[i]) != CharKind::simple) {
            contextual = true;
        }
    }
}

}  // namespace foundation

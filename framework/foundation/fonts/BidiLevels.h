#pragma once

#include <cstdint>
#include <vector>

#include "framework/foundation/fonts/TextAlign.h"

namespace foundation {

// The embedding levels of the bidirectional algorithm for one paragraph on
// the given base (left to right unless said), one a code point (even: left
// to right); white space at the end of the line goes back to the base
// level. Apart from the shaping interface, so that code outside the fonts
// can order its own pieces of text by them without seeing HarfBuzz.
void bidi_levels(const std::vector<char32_t>& points, std::vector<uint8_t>& levels,
                 TextDirection base = TextDirection::left_to_right);

}  // namespace foundation

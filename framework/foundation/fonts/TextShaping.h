#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <hb.h>

#include "framework/foundation/fonts/BidiLevels.h"

namespace foundation {

class FontRep;

// The glyphs HarfBuzz made of a run, left to right; valid until the next
// call. Positions are in 26.6 pixels; clusters are indices of the code
// points the run was taken from.
struct ShapedRun {
    const hb_glyph_info_t* infos{nullptr};
    const hb_glyph_position_t* positions{nullptr};
    size_t count{0};
};

// Shapes points[first .. first + length - 1] with the font, the rest of the
// points around it as context (an Arabic letter joins its neighbour in the
// next run). The buffer is the process's one, kept from call to call. GUI
// thread only.
ShapedRun shape_text(FontRep& font, const std::vector<char32_t>& points, size_t first,
                     size_t length, bool right_to_left, uint32_t script);

// Room in the bidirectional algorithm's storage for that many code points.
void reserve_bidi(size_t points);

inline int round_pixels(hb_position_t value) {
    return static_cast<int>((value + 32) >> 6);
}

}  // namespace foundation

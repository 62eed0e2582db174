#include "tools/picture-convert/ArtworkPixels.h"

using namespace foundation;

namespace {

// The source share k in quarters.
int source_quarters(EdgeShare share) {
    switch (share) {
        case EdgeShare::kQuarter:
            return 3;
        case EdgeShare::kHalf:
            return 2;
        case EdgeShare::kThreeQuarter:
            return 1;
        case EdgeShare::kNone:
            break;
    }
    return 4;
}

uint8_t scale_quarters(uint8_t channel, int quarters) {
    return static_cast<uint8_t>((channel * quarters + 2) / 4);
}

}  // namespace

uint16_t picture_pixel(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, EdgeShare share) {
    const int k = source_quarters(share);
    // Nearest of 0, k and 1 (in 255ths): the midpoints are k / 2 and (k + 1) / 2.
    // Comparing 8 x alpha with 255 x quarters keeps it in integers.
    if (8 * alpha < 255 * k) {
        return kKeyColour;
    }
    if (k == 4 || 8 * alpha >= 255 * (k + 4)) {
        return static_cast<uint16_t>(rgb565(r, g, b) | kSolidBit);
    }
    const uint16_t edge = rgb565(scale_quarters(r, k), scale_quarters(g, k), scale_quarters(b, k));
    return static_cast<uint16_t>(edge & ~kSolidBit);
}

uint16_t mask_pixel(uint8_t alpha) {
    return static_cast<uint16_t>(alpha >> 3);
}

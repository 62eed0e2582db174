/*
 * Works out how one axis of a nine-patch picture covers a destination range. split first shares
 * the length between the two borders and the tiled middle; nine_patch_axis then uses cut_front to
 * drop whatever lies before low, moving the middle's tiling phase when the cut reaches it, and
 * cut_back to drop whatever passes high. The start of the first drawn pixel is set only once both
 * cuts are done.
 */
#include "framework/foundation/drawing/NinePatchAxis.h"

#include <algorithm>
#include <cstdint>

namespace foundation {

namespace {

// Splits the whole length between the borders and the middle.
NinePatchAxis split(int length, int p0, int p1, int p2, int p3) {
    const int start_length = p1 - p0;
    const int end_length = p3 - p2;
    NinePatchAxis axis;
    // Summed in 64 bits so two large borders cannot overflow.
    if (int64_t{length} > int64_t{start_length} + end_length) {
        axis.start_length = start_length;
        axis.end_length = end_length;
        axis.end_source = p2;
    } else {
        // Borders 3 and 3 over length 4: a = 2 and b = 1, and the middle gets 4 - 2 - 1 = 1.
        // Borders 1 and 4 over length 5: a = 2 is too much, so a = 1 and b = 3.
        int a = length / 2;
        int b = (length - 1) / 2;
        if (a > start_length) {
            b += a - start_length;
            a = start_length;
        }
        if (b > end_length) {
            a += b - end_length;
            b = end_length;
        }
        axis.start_length = a;
        axis.end_length = b;
        // A shortened end border reads the last b pixels of the picture's end border.
        axis.end_source = p3 - b;
    }
    axis.middle_length = length - axis.start_length - axis.end_length;
    axis.start_source = p0;
    return axis;
}

// Removes cut pixels from the front: start border, then middle (which moves
// the tiling phase), then end border.
void cut_front(NinePatchAxis& axis, int64_t cut, int middle_period) {
    // Cut 5 with a start border of 3 and a middle of 10 whose period is 4: rest 2, middle 8, phase
    // 2.
    if (cut < axis.start_length) {
        axis.start_length -= static_cast<int>(cut);
        axis.start_source += static_cast<int>(cut);
        return;
    }
    int64_t rest = cut - axis.start_length;
    axis.start_length = 0;
    if (rest < axis.middle_length) {
        axis.middle_length -= static_cast<int>(rest);
        axis.phase = static_cast<int>(rest % middle_period);
        return;
    }
    rest -= axis.middle_length;
    axis.middle_length = 0;
    // A cut longer than the whole axis leaves nothing, which nine_patch_axis then reports as
    // false.
    const int64_t end_cut = std::min<int64_t>(rest, axis.end_length);
    axis.end_length -= static_cast<int>(end_cut);
    axis.end_source += static_cast<int>(end_cut);
}

// Removes overhanging pixels from the back: end border, middle, start border.
void cut_back(NinePatchAxis& axis, int64_t overhang) {
    // An overhang larger than the total leaves all three parts at zero.
    for (int* part : {&axis.end_length, &axis.middle_length, &axis.start_length}) {
        const int64_t taken = std::min<int64_t>(overhang, *part);
        *part -= static_cast<int>(taken);
        overhang -= taken;
    }
}

}  // namespace

bool nine_patch_axis(int position, int length, int p0, int p1, int p2, int p3, int low, int high,
                     NinePatchAxis& out) {
    // Requiring p1 < p2 keeps the middle period above zero for the modulo in cut_front.
    if (length < 1 || !(p0 <= p1 && p1 < p2 && p2 <= p3) || low >= high) {
        return false;
    }
    NinePatchAxis axis = split(length, p0, p1, p2, p3);
    // 64 bits so that low - start cannot overflow.
    int64_t start = position;
    if (start < low) {
        cut_front(axis, low - start, p2 - p1);
        start = low;
    }
    // Reached when the range begins at or past high.
    if (start >= high) {
        return false;
    }
    const int64_t end = start + axis.length();
    if (end > high) {
        cut_back(axis, end - high);
    }
    // Every pixel was cut away.
    if (axis.length() < 1) {
        return false;
    }
    axis.start = static_cast<int>(start);
    out = axis;
    return true;
}

}  // namespace foundation

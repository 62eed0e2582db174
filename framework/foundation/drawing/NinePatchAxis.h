#pragma once

namespace foundation {

// How one axis of a nine-patch picture maps onto a destination range: a start
// border, a tiled middle and an end border, each with the picture coordinate
// its first pixel reads. Coordinates are in the picture's own units (before
// its shift).
struct NinePatchAxis {
    int start{0};  // first destination pixel drawn
    int start_length{0};
    int start_source{0};
    int middle_length{0};
    // How far into the middle (p1 .. p2) the first middle pixel lies, when the
    // clip cut part of it away.
    int phase{0};
    int end_length{0};
    int end_source{0};

    int length() const { return start_length + middle_length + end_length; }
};

// Maps the destination range [position, position + length) for the axis
// coordinates p0 <= p1 < p2 <= p3, clipped to [low, high). The borders keep
// their lengths when the range is longer than both together; otherwise they
// share it (start a = length / 2, end b = (length - 1) / 2, moved to the
// side that has room) and the middle gets the one pixel left. False when
// nothing is left to draw, and for coordinates out of that order (a middle of
// zero length could not be tiled).
bool nine_patch_axis(int position, int length, int p0, int p1, int p2, int p3, int low, int high,
                     NinePatchAxis& out);

}  // namespace foundation

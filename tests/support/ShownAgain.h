#pragma once

#include <cstddef>
#include <functional>

#include "tests/support/AllocationCounter.h"

// The allocations of showing rows again once every row has shown every item
// of a list of `count` items: `show`(first) scrolls the list to `first` and
// runs the screen's frames. Every first row is shown twice over first, so
// that each kept row has grown its buffers to the largest item; then a few
// jumps across the list (rows bound again to other items) are counted.
inline size_t allocations_shown_again(int count, const std::function<void(int)>& show) {
    for (int round = 0; round < 2; ++round) {
        for (int first = 0; first < count; ++first) {
            show(first);
        }
    }
    const AllocationCounter counter;
    for (const int first : {count / 3, 2 * count / 3, count - 1, 0, count / 2, count / 6}) {
        show(first);
    }
    return counter.count();
}

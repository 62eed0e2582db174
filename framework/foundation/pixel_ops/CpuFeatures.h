#pragma once

namespace foundation {

// What the processor offers beyond the baseline the program is built for,
// looked up once at start-up. Fill spans ask on every call, so the answer is
// a plain load. Code running before start-up finishes sees false and takes
// the baseline path, which gives the same pixels.

namespace cpu_features {
extern const bool avx2;
}

// Whether the processor has 256-bit integer vectors (x86 AVX2); always false
// on other processors.
inline bool cpu_has_avx2() {
    return cpu_features::avx2;
}

}  // namespace foundation

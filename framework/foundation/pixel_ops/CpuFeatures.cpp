/*
 * Runs the processor check once during static initialization and keeps the answer in
 * cpu_features::avx2.
 */
#include "framework/foundation/pixel_ops/CpuFeatures.h"

namespace foundation {

namespace {

bool detect_avx2() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

namespace cpu_features {
const bool avx2 = detect_avx2();
}

}  // namespace foundation

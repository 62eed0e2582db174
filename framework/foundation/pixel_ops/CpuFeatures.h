#pragma once

// Whether the processor has 256-bit integer vectors (x86 AVX2); looked up
// once. Always false on other processors.
bool cpu_has_avx2();

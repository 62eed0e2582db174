#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the run when an invariant of a target breaks. libFuzzer reports the
// abort as a crash and keeps the input, and the message says which invariant
// it was.
inline void fuzz_check(bool condition, const char* invariant) {
    if (!condition) {
        std::fprintf(stderr, "fuzz invariant broken: %s\n", invariant);
        std::abort();
    }
}

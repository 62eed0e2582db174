#pragma once

#include <cstddef>

// Counts the heap allocations the thread that made it asks for through any
// form of operator new (plain, array, aligned, nothrow) while it lives.
// Allocations of other threads, and of this thread before or after, are
// not counted, so a test framework's own bookkeeping stays out of it.
//
// AllocationCounter.cpp replaces the executable's global operator new and
// delete: it still allocates with malloc and frees with free, so the
// sanitizers see every block as before. Only executables that count link it
// (the tests through ostrel_alloc_counter, benchmarks as a source file).
class AllocationCounter {
public:
    AllocationCounter();
    // Counting goes back to what it was before (counters nest).
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations on this thread since the counter was made.
    size_t count() const;

private:
    size_t start_{0};
    bool was_counting_{false};
};

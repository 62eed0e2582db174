/*
 * Replaces every global operator new and delete with versions that allocate through malloc or
 * posix_memalign and free through free. Each allocation made while the thread's counting flag is
 * set adds one to a per-thread total, and frees are never counted. An AllocationCounter sets the
 * flag on construction, remembers the total at that moment and restores the earlier flag when
 * destroyed. count is the total minus that start, so a nested counter's allocations also count in
 * the outer one.
 */
#include "tests/support/AllocationCounter.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Plain thread-locals with constant initialisers: reading them never
// allocates, which matters inside operator new.
thread_local bool counting = false;
// Per thread, so allocations of other threads never add to this count.
thread_local size_t allocations = 0;

void* allocate(size_t size) noexcept {
    if (counting) {
        ++allocations;
    }
    // A zero-size request asks malloc for 1 byte, so the result is non-null and is not taken for
    // failure.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate(size_t size, std::align_val_t alignment) noexcept {
    if (counting) {
        ++allocations;
    }
    void* block = nullptr;
    // posix_memalign needs an alignment that is a multiple of sizeof(void*), so smaller alignments
    // are raised: 4 becomes 8 where pointers are 8 bytes.
    const size_t align = std::max(static_cast<size_t>(alignment), sizeof(void*));
    // posix_memalign returns 0 on success; any other result becomes nullptr.
    return posix_memalign(&block, align, size == 0 ? 1 : size) == 0 ? block : nullptr;
}

// The pack is empty or holds one alignment, which picks the matching allocate overload. The
// throwing forms go through here, while the nothrow forms call allocate and may return nullptr.
template <typename... Alignment>
void* allocate_or_throw(size_t size, Alignment... alignment) {
    void* block = allocate(size, alignment...);
    if (!block) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

// start_ is read before counting is set, so the counter's own construction adds nothing.
AllocationCounter::AllocationCounter() : start_(allocations), was_counting_(counting) {
    counting = true;
}

// Restoring the earlier flag keeps an outer counter counting after an inner one ends.
AllocationCounter::~AllocationCounter() {
    counting = was_counting_;
}

size_t AllocationCounter::count() const {
    return allocations - start_;
}

void* operator new(size_t size) {
    return allocate_or_throw(size);
}
void* operator new[](size_t size) {
    return allocate_or_throw(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new(size_t size, std::align_val_t alignment) {
    return allocate_or_throw(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return allocate_or_throw(size, alignment);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, alignment);
}

// Blocks from posix_memalign may also be released with free, so every delete form, aligned or not,
// calls free.
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}

#pragma once

namespace foundation {

// Holds what a messaging call handed over and frees it with `Free` when it
// goes away, if there is anything.
template <typename T, void (*Free)(T*)>
class MapiReleaser {
public:
    MapiReleaser() = default;
    ~MapiReleaser() { Free(held_); }
    MapiReleaser(const MapiReleaser&) = delete;
    MapiReleaser& operator=(const MapiReleaser&) = delete;

    // For the call to fill; what was held before is freed first.
    T*& out() {
        Free(held_);
        held_ = nullptr;
        return held_;
    }
    T* get() const { return held_; }
    T* operator->() const { return held_; }
    T& operator*() const { return *held_; }

private:
    T* held_ = nullptr;
};

}  // namespace foundation

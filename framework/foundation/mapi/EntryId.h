#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace foundation {

// The bytes of an entry id. The store's own ids are short and fit inside
// the object, so handing out thousands of them (a folder's contents) costs
// no allocation each; longer ones, which callers may pass, go to the heap.
class EntryId {
public:
    EntryId() = default;
    EntryId(std::initializer_list<uint8_t> bytes) : EntryId(bytes.begin(), bytes.size()) {}
    EntryId(const uint8_t* bytes, size_t size);

    const uint8_t* data() const { return size_ <= kInline ? inline_.data() : heap_.data(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size_; }
    uint8_t operator[](size_t index) const { return data()[index]; }

    bool operator==(const EntryId& other) const;

private:
    static constexpr size_t kInline = 16;
    size_t size_ = 0;
    std::array<uint8_t, kInline> inline_{};
    std::vector<uint8_t> heap_;
};

}  // namespace foundation

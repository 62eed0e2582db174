#pragma once

#include <memory>
#include <vector>

namespace foundation {

// A vector that owns the objects it points to.
template <typename T>
class PtrVector {
public:
    using Storage = std::vector<std::unique_ptr<T>>;

    PtrVector() = default;
    PtrVector(PtrVector&&) noexcept = default;
    PtrVector& operator=(PtrVector&& other) noexcept {
        clear();
        items_ = std::move(other.items_);
        return *this;
    }
    ~PtrVector() { clear(); }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* operator[](size_t i) const { return items_[i].get(); }
    T* back() const { return items_.empty() ? nullptr : items_.back().get(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Takes over the object; returns its position.
    size_t insert(size_t position, std::unique_ptr<T> object) {
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), std::move(object));
        return position;
    }
    void push_back(std::unique_ptr<T> object) { items_.push_back(std::move(object)); }

    // Removes the pointer, then destroys the object; returns the position
    // after it, which is the same index.
    size_t erase(size_t position) {
        std::unique_ptr<T> object = std::move(items_[position]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
        object.reset();
        return position;
    }

    // Removes the pointer and hands over the object.
    std::unique_ptr<T> take(size_t position) {
        std::unique_ptr<T> object = std::move(items_[position]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
        return object;
    }

    // The last object with its ownership; null for an empty vector.
    std::unique_ptr<T> pop_back() {
        if (items_.empty()) {
            return nullptr;
        }
        std::unique_ptr<T> object = std::move(items_.back());
        items_.pop_back();
        return object;
    }

    // Destroys the objects from the last to the first.
    void clear() {
        while (!items_.empty()) {
            pop_back();
        }
        items_.shrink_to_fit();
    }

private:
    Storage items_;
};

}  // namespace foundation

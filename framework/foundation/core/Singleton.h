#pragma once

#include "framework/foundation/core/Log.h"

namespace foundation {

// Gives a class one global instance: making a second while one exists is a
// broken invariant and ends the process.
template <typename T>
class Singleton {
public:
    static T* instance() { return static_cast<T*>(instance_); }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() {
        if (instance_) {
            fatal_error("Singleton::Singleton()", "Singleton is already instantiated");
        }
        // Kept as the base: the derived object does not exist yet.
        instance_ = this;
    }
    ~Singleton() { instance_ = nullptr; }

private:
    static inline Singleton* instance_ = nullptr;
};

}  // namespace foundation

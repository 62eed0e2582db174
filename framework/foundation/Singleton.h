#pragma once

#include "framework/foundation/Log.h"

// Gives a class one global instance: making a second while one exists is a
// broken invariant and ends the process.
template <typename T>
class Singleton {
public:
    static T* instance() { return instance_; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() {
        if (instance_) {
            fatal_error("Singleton::Singleton()", "Singleton is already instantiated");
        }
        instance_ = static_cast<T*>(this);
    }
    ~Singleton() { instance_ = nullptr; }

private:
    static inline T* instance_ = nullptr;
};

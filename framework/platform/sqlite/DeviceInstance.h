#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "framework/platform/device/Device.h"

namespace platform {

// The one object of a kind the process keeps for the current device (held
// in a function's static, so made on first use): reopened in place when the
// device changes, so a pointer handed out earlier never dangles. A failed open is tried again on
// the next call, since the device may have been made in the meantime.
template <typename Object>
class DeviceInstance {
public:
    explicit DeviceInstance(std::unique_ptr<Object> object) : object_(std::move(object)) {}

    // open(Object&) opens the object for the current device and says whether
    // that worked. Null while the object is not open.
    template <typename Open>
    Object* get(Open&& open) {
        std::lock_guard lock(mutex_);
        const unsigned generation = Device::generation();
        if (opened_generation_ != generation || !open_) {
            open_ = open(*object_);
            opened_generation_ = generation;
        }
        return open_ ? object_.get() : nullptr;
    }

private:
    std::mutex mutex_;
    std::unique_ptr<Object> object_;
    std::optional<unsigned> opened_generation_;
    bool open_ = false;
};

}  // namespace platform

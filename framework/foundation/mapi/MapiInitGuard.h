#pragma once

#include "framework/foundation/mapi/MessagingSession.h"

namespace foundation {

// Uninitialises the messaging subsystem when it goes away, if the
// initialisation it was given succeeded.
class MapiInitGuard {
public:
    explicit MapiInitGuard(bool initialised) : initialised_(initialised) {}
    ~MapiInitGuard() {
        if (initialised_) {
            mapi_uninitialize();
        }
    }
    MapiInitGuard(const MapiInitGuard&) = delete;
    MapiInitGuard& operator=(const MapiInitGuard&) = delete;

    bool initialised() const { return initialised_; }

private:
    bool initialised_;
};

}  // namespace foundation

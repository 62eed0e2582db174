#pragma once

#include <memory>

#include "framework/foundation/mapi/MessagingSession.h"

namespace foundation {

// A logon held for a block: logs on with no profile and no flags (null on
// failure); going away logs off, then releases the session.
class MapiSession {
public:
    MapiSession();
    ~MapiSession();
    MapiSession(const MapiSession&) = delete;
    MapiSession& operator=(const MapiSession&) = delete;

    MessagingSession* get() const { return session_.get(); }
    MessagingSession* operator->() const { return session_.get(); }
    explicit operator bool() const { return session_ != nullptr; }

private:
    std::unique_ptr<MessagingSession> session_;
};

}  // namespace foundation

#pragma once

#include "framework/foundation/messaging/PropValue.h"

// Frees a buffer the messaging subsystem handed over when it goes away.
class MapiBufferGuard {
public:
    MapiBufferGuard() = default;
    ~MapiBufferGuard() { mapi_free_buffer(buffer_); }
    MapiBufferGuard(const MapiBufferGuard&) = delete;
    MapiBufferGuard& operator=(const MapiBufferGuard&) = delete;

    // For the call to fill; a buffer held before is freed first.
    PropArray*& out() {
        mapi_free_buffer(buffer_);
        buffer_ = nullptr;
        return buffer_;
    }
    PropArray* get() const { return buffer_; }
    PropArray* operator->() const { return buffer_; }

private:
    PropArray* buffer_ = nullptr;
};

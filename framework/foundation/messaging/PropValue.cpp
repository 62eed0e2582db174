/*
 * Frees property buffers, and gathers the values of a list of tags into a new buffer in tag order.
 */
#include "framework/foundation/messaging/PropValue.h"

#include <memory>

void mapi_free_buffer(PropArray* buffer) {
    delete buffer;
}

HResult gather_props(const std::vector<uint32_t>& tags,
                     const std::function<std::optional<PropValue>(uint32_t)>& lookup,
                     PropArray*& out) {
    auto values = std::make_unique<PropArray>();
    HResult result = mapi::kOk;
    for (const uint32_t tag : tags) {
        auto value = lookup(tag);
        // A tag the lookup misses becomes an error value and marks the whole result
        // kErrorsReturned.
        if (!value) {
            value = PropValue::missing(tag);
            result = mapi::kErrorsReturned;
        }
        values->values.push_back(std::move(*value));
    }
    out = values.release();
    return result;
}

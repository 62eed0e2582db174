/*
 * Builds property-read results by looking up each tag in order, with an unknown tag becoming an
 * error value. The results go either into a new buffer, which the caller frees with
 * mapi_free_buffer, or into one the caller owns.
 */
#include "framework/foundation/mapi/PropValue.h"

#include <memory>

namespace foundation {

void mapi_free_buffer(PropArray* buffer) {
    delete buffer;
}

HResult gather_props(const std::vector<uint32_t>& tags,
                     const std::function<std::optional<PropValue>(uint32_t)>& lookup,
                     PropArray*& out) {
    auto values = std::make_unique<PropArray>();
    const HResult result = gather_props(tags, lookup, *values);
    // The buffer is handed over even with kErrorsReturned, because the values that were found are
    // still in it.
    out = values.release();
    return result;
}

HResult gather_props(const std::vector<uint32_t>& tags,
                     const std::function<std::optional<PropValue>(uint32_t)>& lookup,
                     PropArray& out) {
    HResult result = mapi::kOk;
    out.values.clear();
    out.values.reserve(tags.size());
    for (const uint32_t tag : tags) {
        auto value = lookup(tag);
        if (!value) {
            value = PropValue::missing(tag);
            result = mapi::kErrorsReturned;
        }
        out.values.push_back(std::move(*value));
    }
    return result;
}

}  // namespace foundation

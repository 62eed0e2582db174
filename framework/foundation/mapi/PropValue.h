#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "framework/foundation/mapi/EntryId.h"
#include "framework/foundation/mapi/MapiTypes.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// One property: its tag and a value of the tag's type. An error value
// (type kTypeError) carries the code that says why the property is missing.
struct PropValue {
    uint32_t tag = 0;
    std::variant<uint32_t, bool, int64_t, WString, EntryId> value;

    static PropValue of_long(uint32_t tag, uint32_t v) { return {tag, v}; }
    static PropValue of_bool(uint32_t tag, bool v) { return {tag, v}; }
    static PropValue of_time(uint32_t tag, int64_t ticks) { return {tag, ticks}; }
    static PropValue of_text(uint32_t tag, WString v) { return {tag, std::move(v)}; }
    static PropValue of_binary(uint32_t tag, EntryId v) { return {tag, std::move(v)}; }
    // The error value standing for a missing property.
    static PropValue missing(uint32_t tag, HResult code = mapi::kNotFound) {
        return {mapi::prop_tag(mapi::kTypeError, mapi::prop_id(tag)), code};
    }

    // The value when the tag is the one given (so, not an error); null otherwise.
    const uint32_t* long_value(uint32_t want) const { return get<uint32_t>(want); }
    const bool* bool_value(uint32_t want) const { return get<bool>(want); }
    const int64_t* time_value(uint32_t want) const { return get<int64_t>(want); }
    const WString* text_value(uint32_t want) const { return get<WString>(want); }
    const EntryId* binary_value(uint32_t want) const { return get<EntryId>(want); }

private:
    template <typename T>
    const T* get(uint32_t want) const {
        return tag == want ? std::get_if<T>(&value) : nullptr;
    }
};

using PropRow = std::vector<PropValue>;

// The values a property read hands over; freed with mapi_free_buffer.
struct PropArray {
    std::vector<PropValue> values;
};

void mapi_free_buffer(PropArray* buffer);

// The values of `tags` as `lookup` finds them, in order: one it does not
// find comes back as an error value and the result is mapi::kErrorsReturned.
HResult gather_props(const std::vector<uint32_t>& tags,
                     const std::function<std::optional<PropValue>(uint32_t)>& lookup,
                     PropArray*& out);
// The same into an array the caller owns (its values are replaced).
HResult gather_props(const std::vector<uint32_t>& tags,
                     const std::function<std::optional<PropValue>(uint32_t)>& lookup,
                     PropArray& out);

}  // namespace foundation

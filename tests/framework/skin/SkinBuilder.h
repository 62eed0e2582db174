#pragma once

#include <cstdint>
#include <string>

#include "framework/skin/SkinNamespace.h"
#include "tools/skin-writer/SkinWriter.h"

namespace skin {

// Tests build skin files with the real writer; build() ignores the format's
// limits, so tests can also make files that point outside their pools.
using SkinBuilder = SkinWriter;

// The pool index of a string value, added on first use.
inline uint16_t string_index(SkinBuilder& skin, const std::u16string& text) {
    for (size_t i = 0; i < skin.string_values.size(); ++i) {
        if (skin.string_values[i] == text) {
            return static_cast<uint16_t>(i);
        }
    }
    skin.string_values.push_back(text);
    return static_cast<uint16_t>(skin.string_values.size() - 1);
}

}  // namespace skin

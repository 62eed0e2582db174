#pragma once

#include <cstdint>

#include "sms/PellowNamespace.h"

namespace pellow {

// A piece of a message text as the tokenizer finds it: plain text, a link
// (a web or e-mail address, or a phone number) or a smiley.
struct TextSpan {
    enum Kind : int32_t { plain = 0, link = 1, smiley = 2 };

    int32_t start{0};
    int32_t length{0};
    int32_t kind{plain};
    // The smiley's entry in the table; -1 for the other kinds.
    int32_t smiley_index{-1};

    int32_t end() const { return start + length; }
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

}  // namespace pellow

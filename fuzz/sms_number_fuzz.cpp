// Finds the phone number in arbitrary text, as Pellow does in delivery
// reports. The first byte picks how the rest becomes text: one unit a byte
// (so digits, blanks and signs come easily) or two bytes a unit.
//
// The number holds only digits with at most a leading "+", is a phone number
// by is_phone_number, and its digits stand in the text in that order. Keys
// made of the text and the number match as the rules say.

#include <algorithm>
#include <cstdint>

#include "FuzzCheck.h"
#include "sms/recipients/NumberRules.h"

using namespace pellow;

namespace {

WString text_of(const uint8_t* data, size_t size) {
    WString text;
    if (size == 0) {
        return text;
    }
    if (data[0] % 2 == 0) {
        text.assign(data + 1, data + size);
        return text;
    }
    for (size_t i = 1; i + 1 < size; i += 2) {
        text.push_back(static_cast<WChar>(data[i] | data[i + 1] << 8));
    }
    return text;
}

bool digit(WChar c) {
    return c >= u'0' && c <= u'9';
}

// Whether the characters of `part` stand in `text` in their order.
bool in_order(WStringView part, WStringView text) {
    size_t at = 0;
    for (const WChar c : part) {
        at = text.find(c, at);
        if (at == WStringView::npos) {
            return false;
        }
        ++at;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) {
        return 0;
    }
    const WString text = text_of(data, size);
    const WString number = find_number_in_text(text);
    if (!number.empty()) {
        const WStringView digits = number[0] == u'+' ? WStringView(number).substr(1) : number;
        fuzz_check(std::all_of(digits.begin(), digits.end(), digit),
                   "only digits after a leading +");
        fuzz_check(is_phone_number(number), "the number is a phone number");
        fuzz_check(in_order(number, text), "the number's characters stand in the text in order");
    }
    const WString key = number_key(u"", text);
    fuzz_check(key.size() <= 10, "a key of digits has at most 10");
    fuzz_check(number_match(key, key), "a key matches itself");
    const WString other = number_key(u"", number);
    fuzz_check(number_match(key, other) == number_match(other, key), "matching is symmetric");
    WString name;
    WString address = text;
    split_sender(name, address);
    fuzz_check(name.empty() || address.empty(), "a swapped sender leaves no number");
    fuzz_check(number_key(name, address) == (name.empty() ? key : name), "split keeps the key");
    return 0;
}

#pragma once

#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"

namespace pellow {

// The rules that decide who a message is from: a party is known by a key
// made from its number, and keys are compared by a tolerant suffix match, so
// that one person's messages stay together whatever prefix the network wrote.

// Up to n of the last digit characters ("0" to "9") of the text, in text
// order; every other character is skipped.
WString last_digits(WStringView text, size_t n);
// At least 3 digits, except a text of 4 characters starting "20" (a year).
bool is_phone_number(WStringView text);
// Equal texts match; else their last n characters must be equal, n being the
// shorter length and at least 7.
bool number_match(WStringView a, WStringView b);
// The last 10 digits of the number, or the name when it has none.
WString number_key(WStringView name, WStringView number);
// An alphanumeric sender (no name, no digit in the number) becomes the name
// and the number becomes empty; anything else stays.
void split_sender(WString& name, WString& number);
// "a b" when both are non-empty, else the one that is (or nothing).
WString join_names(WStringView a, WStringView b);
// The one that contains the other, else both joined.
WString merge_names(WStringView a, WStringView b);
// The longest phone number written in the text (digits with blanks,
// brackets, "+" and dashes between them), as a leading "+" when it had one
// and its digits; empty when there is none.
WString find_number_in_text(WStringView text);

}  // namespace pellow

#pragma once

#include <vector>

#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"
#include "sms/text/TextSpan.h"

namespace pellow {

class SmileyTable;

// Cuts a message text into plain text, links and smileys, in text order,
// without gaps or overlaps, so that every character is shown exactly once.
//
// A word (ended by a separator: blanks, brackets, quotes, line ends, and
// every character below 32 or above "z") is a link when is_link says so. A
// number is a run of digits, brackets, a leading "+", and blanks or dashes
// between its digits, standing between punctuation (or the text's ends),
// with three digits or more and not a year such as 2009: digits glued to
// letters are no number. A smiley is an alias of the table and cuts the
// word and the number it stands in.
// Where a link and a number overlap (a number inside an address), the one
// that starts first is kept, the longer one when both start together; a
// smiley is kept over anything it overlaps.
std::vector<TextSpan> tokenize(WStringView text, const SmileyTable& table);

// The working lists of a tokenizing, kept by a caller that cuts text over
// and over (a list's rows bound again) so that it allocates nothing once they
// are large enough.
struct TokenScratch {
    std::vector<TextSpan> found;
    std::vector<TextSpan> kept;
};

// The same spans into `out` (replacing what it held).
void tokenize(WStringView text, const SmileyTable& table, TokenScratch& scratch,
              std::vector<TextSpan>& out);

}  // namespace pellow

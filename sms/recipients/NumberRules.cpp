/*
 * Pure text rules with no shared state. Keys are built by last_digits and number_key and compared
 * by number_match, while split_sender, the name joiners and find_number_in_text prepare names and
 * numbers for them.
 */
#include "sms/recipients/NumberRules.h"

#include <algorithm>

namespace pellow {

namespace {

bool digit(WChar c) {
    return c >= u'0' && c <= u'9';
}

// What may stand between the digits of one number.
bool number_joiner(WChar c) {
    return c == u' ' || c == u'(' || c == u')' || c == u'+' || c == u'-';
}

}  // namespace

WString last_digits(WStringView text, size_t n) {
    WString digits;
    // Walks backwards so it can stop once n digits are found: "+33 6 12 34 56 78" with n 10 gives
    // "3612345678".
    for (size_t i = text.size(); i > 0 && digits.size() < n; --i) {
        if (digit(text[i - 1])) {
            digits.push_back(text[i - 1]);
        }
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

bool is_phone_number(WStringView text) {
    if (text.size() == 4 && text.starts_with(u"20")) {
        return false;
    }
    return std::count_if(text.begin(), text.end(), digit) >= 3;
}

bool number_match(WStringView a, WStringView b) {
    if (a == b) {
        return true;
    }
    const size_t n = std::min(a.size(), b.size());
    // Example: "612345678" and "0612345678" compare their last 9 characters and match; keys
    // shorter than 7 match only when equal.
    return n >= 7 && a.substr(a.size() - n) == b.substr(b.size() - n);
}

WString number_key(WStringView name, WStringView number) {
    WString key = last_digits(number, 10);
    return key.empty() ? WString(name) : key;
}

void split_sender(WString& name, WString& number) {
    if (name.empty() && std::none_of(number.begin(), number.end(), digit)) {
        name.swap(number);
    }
}

WString join_names(WStringView a, WStringView b) {
    WString joined(a);
    if (!a.empty() && !b.empty()) {
        joined += u' ';
    }
    joined += b;
    return joined;
}

WString merge_names(WStringView a, WStringView b) {
    if (a.find(b) != WStringView::npos) {
        return WString(a);
    }
    if (b.find(a) != WStringView::npos) {
        return WString(b);
    }
    return join_names(a, b);
}

WString find_number_in_text(WStringView text) {
    WString best;
    WString run;
    for (size_t i = 0; i < text.size(); ++i) {
        const WChar c = text[i];
        // Joiners are never stored, so run holds only an optional leading '+' and digits.
        if (digit(c) || (c == u'+' && run.empty())) {
            run.push_back(c);
        }
        if (run.empty()) {
            continue;
        }
        // The last character always ends the run, so that a number at the
        // very end of the text counts.
        if ((digit(c) || number_joiner(c)) && i + 1 < text.size()) {
            continue;
        }
        // Example: in "call +1 (555) 123-4567 now" the run ends at the 'n' as "+15551234567". The
        // strict > keeps the earlier of two equally long numbers.
        if (run.size() > best.size() && is_phone_number(run)) {
            best = run;
        }
        run.clear();
    }
    return best;
}

}  // namespace pellow

/*
 * Converts between 8-bit code-page text and wide text through the platform's unit mapping, and
 * does small whole-string edits on wide text. Classification and case mapping forward to the
 * platform's Unicode helpers. The edit functions take views and build new strings, scanning with
 * find from a moving position and appending the untouched spans between matches.
 */
#include "framework/foundation/strings/Strings.h"

#include "framework/foundation/strings/Numbers.h"
#include "framework/platform/text/CodePage.h"
#include "framework/platform/text/Unicode.h"

namespace foundation {

// Fills the string in place, so that a string kept from call to call
// allocates nothing once it is long enough.
void widen(const char* first, const char* last, WString& out) {
    out.clear();
    out.reserve(static_cast<size_t>(last - first));
    for (const char* p = first; p != last; ++p) {
        out += platform::code_page_unit(static_cast<unsigned char>(*p));
    }
}

// Writes exactly last - first units and no terminator; the caller sizes the array.
void widen(const char* first, const char* last, WChar* units) {
    for (const char* p = first; p != last; ++p) {
        *units++ = platform::code_page_unit(static_cast<unsigned char>(*p));
    }
}

const WChar* narrow(const WChar* first, const WChar* last, std::string& out) {
    // The whole range is narrowed in one call and replaces out rather than appending to it.
    out = platform::narrow_code_page(WStringView(first, static_cast<size_t>(last - first)));
    return last;
}

WString wide_from_cstring(const char* text) {
    WString out;
    if (text) {
        // The length is found by the terminating zero, which is not copied.
        widen(text, text + std::char_traits<char>::length(text), out);
    }
    return out;
}

std::string narrow_from_wide(WStringView text) {
    std::string out;
    narrow(text.data(), text.data() + text.size(), out);
    return out;
}

const WChar* assign_range(const WChar* first, const WChar* last, WString& out) {
    out.assign(first, last);
    return last;
}

const char* assign_range_narrow(const char* first, const char* last, std::string& out) {
    out.assign(first, last);
    return last;
}

bool is_space(WChar c) {
    return platform::is_space_unit(c);
}

bool is_digit(WChar c) {
    return platform::is_digit_unit(c);
}

WString to_lower(WStringView text) {
    return platform::lower_text(text);
}

WString to_upper(WStringView text) {
    return platform::upper_text(text);
}

bool strip_prefix(WStringView s, WStringView prefix, WString& rest) {
    if (!s.starts_with(prefix)) {
        return false;
    }
    rest.assign(s.substr(prefix.size()));
    return true;
}

WString append_char(WStringView s, WChar c) {
    WString out;
    out.reserve(s.size() + 1);
    out.append(s);
    out += c;
    return out;
}

WString replace_all(WStringView s, WStringView search, WStringView replacement) {
    if (search.empty()) {
        return WString(s);
    }
    WString out;
    out.reserve(s.size());
    size_t from = 0;
    // The search resumes behind each match: "aaa" with search "aa" matches only at 0, giving one
    // replacement followed by "a".
    for (size_t at = s.find(search); at != WStringView::npos; at = s.find(search, from)) {
        out.append(s.substr(from, at - from));
        out.append(replacement);
        from = at + search.size();
    }
    out.append(s.substr(from));
    return out;
}

WString remove_chars(WStringView s, WStringView set) {
    WString out;
    size_t from = 0;
    for (size_t at = s.find_first_of(set); at != WStringView::npos;
         at = s.find_first_of(set, from)) {
        out.append(s.substr(from, at - from));
        // Skipping the one found unit drops each match: "a-b_c" with set "-_" gives "abc".
        from = at + 1;
    }
    out.append(s.substr(from));
    return out;
}

bool split_at(WStringView s, WStringView separator, WString& before, WString& after) {
    if (s.empty()) {
        return false;
    }
    // An empty separator is found at 0, giving an empty before and all of s in after.
    const size_t at = s.find(separator);
    if (at == WStringView::npos) {
        before.assign(s);
        after.clear();
    } else {
        // before is filled last from this copy, so s may be a view of before's own text.
        WString head(s.substr(0, at));
        after.assign(s.substr(at + separator.size()));
        before = std::move(head);
    }
    return true;
}

WString& operator<<(WString& s, int value) {
    // Formats the int into 8-bit digits first, then widens them.
    s += format_int(value).wide();
    return s;
}

WString& operator<<(WString& s, const WChar* text) {
    if (text) {
        s += text;
    }
    return s;
}

WString& operator<<(WString& s, const WString& text) {
    s += text;
    return s;
}

}  // namespace foundation

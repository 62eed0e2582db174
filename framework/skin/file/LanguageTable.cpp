#include "framework/skin/file/LanguageTable.h"

#include <climits>

#include "framework/foundation/io/File.h"
#include "framework/foundation/io/TextReading.h"
#include "framework/foundation/strings/Strings.h"

namespace skin {

namespace {

bool is_line_end(WChar c) {
    return c == u'\r' || c == u'\n';
}

// White space that does not end a line: what may separate a key from its
// value without an "=".
bool is_blank(WChar c) {
    return is_space(c) && !is_line_end(c);
}

}  // namespace

LanguageTable::~LanguageTable() = default;

bool LanguageTable::load(WStringView file_path) {
    File file(file_path, 0);
    if (!file.is_open()) {
        return false;
    }
    const WString text = read_text(file, INT_MAX);
    // A text cut short (a read error, a file shrinking meanwhile) reads as
    // nothing: it is no reading of the file.
    if (file.tell() < file.size()) {
        return false;
    }
    entries = parse(text);
    path.assign(file_path);
    return true;
}

WString LanguageTable::translate(const WString& key) const {
    const auto found = entries.find(key);
    return found != entries.end() ? found->second : key;
}

WString LanguageTable::get(const WString& key, const WString& default_value) const {
    const auto found = entries.find(key);
    return found != entries.end() ? found->second : default_value;
}

bool LanguageTable::get_text(const WString& key, WString& out) const {
    const auto found = entries.find(key);
    if (found == entries.end()) {
        return false;
    }
    out = found->second;
    return true;
}

std::map<WString, WString> LanguageTable::parse(WStringView text) {
    std::map<WString, WString> pairs;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        while (i < n && is_space(text[i])) {
            ++i;
        }
        const size_t key_start = i;
        while (i < n && !is_space(text[i]) && text[i] != u'=') {
            ++i;
        }
        const WStringView key = text.substr(key_start, i - key_start);
        if (i < n && text[i] == u'=') {
            ++i;  // blanks after the "=" belong to the value
        } else {
            // Without an "=", the blanks between key and value only separate
            // them; an "=" met after them starts the value.
            while (i < n && is_blank(text[i])) {
                ++i;
            }
        }
        const size_t value_start = i;
        while (i < n && !is_line_end(text[i])) {
            ++i;
        }
        if (!key.empty()) {
            pairs[WString(key)] = WString(text.substr(value_start, i - value_start));
        }
    }
    return pairs;
}

}  // namespace skin

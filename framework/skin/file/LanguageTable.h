#pragma once

#include <map>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

// The key and value pairs of one text file: the display texts of a language
// file, and the settings and layout files that share the same form. Each line
// is a key, then "=" or blanks, then the value up to the line end. There are
// no comments, quotes or escapes; blanks at the end of a value are kept.
class LanguageTable {
public:
    LanguageTable() = default;
    virtual ~LanguageTable();

    // Reads the file (8-bit, UTF-16LE after FF FE, or UTF-8 after EF BB BF)
    // and takes its pairs in place of the current ones. A file that does not
    // open or cannot be read to its end fails; the table is then left
    // exactly as it was.
    bool load(WStringView file_path);

    // The value for key, or key itself, so a missing text shows its key.
    WString translate(const WString& key) const;
    // The value for key, or default_value when there is none.
    WString get(const WString& key, const WString& default_value) const;
    // False when the key is absent; out is then untouched. This is what the
    // typed readers of KeyValue.h call.
    bool get_text(const WString& key, WString& out) const;

    // The pairs of a whole text; later lines replace earlier ones with the
    // same key. Any text parses.
    static std::map<WString, WString> parse(WStringView text);

    // Keys compare as code unit sequences, so case matters.
    std::map<WString, WString> entries;
    // The file of the last successful load; empty before one.
    WString path;
};

}  // namespace skin

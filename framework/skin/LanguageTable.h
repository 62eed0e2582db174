#pragma once

#include <map>

#include "framework/platform/text/WString.h"

// Placeholder declarations of the language table so the skin reader builds on
// its own; the language table's own branch supplies the real header and code.
class LanguageTable {
public:
    virtual ~LanguageTable();
    bool load(WStringView path);
    WString translate(const WString& key) const;
    WString get(const WString& key, const WString& fallback) const;
    bool get_text(const WString& key, WString& out) const;
    std::map<WString, WString> entries;
    WString path;
};

#pragma once

#include <string_view>

// What the skin tools know about attribute names: the table each one is
// stored in and, for the strings that hold a keyword, which keywords are
// allowed. Element kinds add their keys to the table in SkinSchema.cpp.
namespace skin_schema {

// In the order of the file's attribute tables.
enum class ValueType { integer, font, point, string, picture, color };

// Strings written as bare keywords and checked against a list.
enum class Keyword {
    none,
    layout_mode,
    horizontal_alignment,
    vertical_alignment,
    key_name,
    kind,
    transition,
};

struct Attribute {
    std::string_view name;
    ValueType type;
    Keyword keyword{Keyword::none};
};

// The known attribute of that name, or null.
const Attribute* find_attribute(std::string_view name);
// Whether text is one of the keywords of the list.
bool keyword_known(Keyword keyword, std::string_view text);

}  // namespace skin_schema

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/skin/tree/ElementKind.h"
#include "framework/skin/tree/SkinKey.h"

// What the skin tools know about attribute names: the table each one is
// stored in and, for the strings that hold a keyword, which keywords are
// allowed. Nothing here is written twice: the schema is built from the keys
// the node code declares (Node::Keys, Element::Keys and each kind's
// Keys::all, framework/skin/tree/SkinKey.h) and from the kinds the toolkit
// and the programs declare (builtin_kinds(), shell_kinds()).
namespace skin_schema {

// In the order of the file's attribute tables.
using ValueType = skin::SkinValueType;
// Strings written as bare keywords and checked against a list.
using Keyword = skin::SkinKeyword;

struct Attribute {
    std::string name;
    ValueType type;
    Keyword keyword{Keyword::none};
};

// The known attribute of that name, or null.
const Attribute* find_attribute(std::string_view name);
// Whether text is one of the keywords of the list.
bool keyword_known(Keyword keyword, std::string_view text);

// Every known attribute: the union of the keys of every node, every element
// and every kind, each once.
const std::vector<Attribute>& attributes();
// The names a node's "type" may give: the toolkit's kinds, then the
// programs' own.
const std::vector<std::string>& kind_names();
// Empty when the declarations agree: a key that several declare has one
// type and one keyword list, and no kind name is declared twice. Otherwise
// what disagrees; the compiler then compiles nothing.
const std::string& conflict();
// The same for a schema of these kinds in place of the declared ones.
std::string conflict_among(std::span<const skin::KindSchema> kinds);

}  // namespace skin_schema

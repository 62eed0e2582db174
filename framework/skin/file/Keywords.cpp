/*
 * Turns skin keyword text into enumeration values and holds the helpers that throw the tree's
 * node-not-found errors. Alignment names are matched against small constant tables by one linear
 * lookup, while key names go to key_code_from_name. Each wide-string overload first narrows its
 * text with keyword_text and then hands it to the narrow parser of the same name, so both forms
 * accept exactly the same words.
 */
#include "framework/skin/file/Keywords.h"

#include <array>

#include "framework/skin/tree/KelmonExceptions.h"
#include "framework/skin/tree/LayoutMode.h"

namespace skin {

namespace {

// One table row: the exact spelling a skin uses for a value.
template <typename Value>
struct Keyword {
    Value value;
    std::string_view name;
};

// Walks the rows in order and stops at the first whole, case-sensitive match; out is written only
// on a match, so a caller's default survives any unknown word.
template <typename Value, size_t N>
bool parse_keyword(const std::array<Keyword<Value>, N>& rows, std::string_view text, Value& out) {
    for (const auto& row : rows) {
        if (row.name == text) {
            out = row.value;
            return true;
        }
    }
    return false;
}

constexpr std::array<Keyword<HorizontalAlignment>, 4> horizontal_names{{
    {HorizontalAlignment::LEFT, "LEFT"},
    {HorizontalAlignment::CENTER, "CENTER"},
    {HorizontalAlignment::RIGHT, "RIGHT"},
    {HorizontalAlignment::JUSTIFY, "JUSTIFY"},
}};

constexpr std::array<Keyword<VerticalAlignment>, 3> vertical_names{{
    {VerticalAlignment::TOP, "TOP"},
    {VerticalAlignment::VCENTER, "VCENTER"},
    {VerticalAlignment::BOTTOM, "BOTTOM"},
}};

}  // namespace

bool parse_key_name(std::string_view text, KeyCode& out) {
    std::optional<KeyCode> code = key_code_from_name(text);
    if (!code) {
        return false;
    }
    out = *code;
    return true;
}

bool parse_horizontal_alignment(std::string_view text, HorizontalAlignment& out) {
    return parse_keyword(horizontal_names, text, out);
}

bool parse_vertical_alignment(std::string_view text, VerticalAlignment& out) {
    return parse_keyword(vertical_names, text, out);
}

namespace {

// Fails without calling parse when keyword_text cannot narrow the text; the && keeps parse from
// ever seeing a half-converted string.
template <typename Value>
bool parse_wide(WStringView text, Value& out, bool (*parse)(std::string_view, Value&)) {
    std::string narrow;
    return keyword_text(text, narrow) && parse(narrow, out);
}

}  // namespace

bool parse_key_name(WStringView text, KeyCode& out) {
    return parse_wide<KeyCode>(text, out, parse_key_name);
}

bool parse_horizontal_alignment(WStringView text, HorizontalAlignment& out) {
    return parse_wide<HorizontalAlignment>(text, out, parse_horizontal_alignment);
}

bool parse_vertical_alignment(WStringView text, VerticalAlignment& out) {
    return parse_wide<VerticalAlignment>(text, out, parse_vertical_alignment);
}

// Throwing lives here so that callers need only this header, not the exception types.
void throw_node_not_found(const WString& where, const WString& name) {
    throw kelmon::NodeNotFound{where, name};
}

void throw_node_not_found_in_skin(const WString& name) {
    throw kelmon::NodeNotFoundInSkin{name};
}

}  // namespace skin

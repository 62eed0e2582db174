/*
 * Compiles skin source text into a SkinWriter, one line at a time. compile checks the schema and
 * the UTF-8, splits the text into lines and hands them to parse_lines. parse_lines reads each
 * top-level section header and lets parse_node recurse into nested node blocks, and each attribute
 * line passes through parse_attribute and add_value to one typed adder. All the parsers share
 * line_, the index of the line being read, so fail can prefix every message with the source name
 * and line number; each parser returns false as soon as fail is called. Pictures, fonts and
 * strings are pooled in the writer's lists, each distinct text once, and nodes refer to them by
 * index.
 */
#include "SkinSource.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "MenuSectionCheck.h"
#include "SkinSchema.h"
#include "framework/platform/text/AsciiText.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/file/SkinLimits.h"

using namespace skin;

using skin_schema::Keyword;
using skin_schema::ValueType;
using skin_text::Token;

namespace {

std::string_view trim(std::string_view text) {
    return platform::trim_blank_or_cr(text);
}

// Gets a trimmed line, so blank lines and lines whose first non-blank character is # count as
// comments; a # later in a line does not.
bool skipped(std::string_view line) {
    return line.empty() || line.front() == '#';
}

// Splits on \n only; a trailing \r stays on the line and is removed by trim when the line is read.
// The loop runs while start <= size, so a text ending in \n yields one final empty line: "a\n"
// gives "a" and "". Index i of the result is line i + 1.
std::vector<std::string_view> split_lines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The name of a keyword list as it reads in the "unknown ..." message from add_text; Keyword::none
// has no list and gives an empty name.
const char* keyword_list_name(Keyword keyword) {
    switch (keyword) {
        case Keyword::layout_mode:
            return "anchor";
        case Keyword::horizontal_alignment:
            return "horizontal alignment";
        case Keyword::vertical_alignment:
            return "vertical alignment";
        case Keyword::key_name:
            return "key name";
        case Keyword::kind:
            return "node type";
        case Keyword::transition:
            return "transition";
        case Keyword::none:
            break;
    }
    return "";
}

}  // namespace

SkinSource::SkinSource(std::string source_name, std::filesystem::path picture_folder)
    : source_name_(std::move(source_name)), picture_folder_(std::move(picture_folder)) {}

// The writer is filled in a local result and moved into out only on success, so a failed compile
// leaves out untouched. writer_ points at that local, and add_text and add_picture append pool
// texts to it.
bool SkinSource::compile(std::string_view text, SkinWriter& out, std::string& error) {
    if (!skin_schema::conflict().empty()) {
        error = "the skin schema disagrees with itself: " + skin_schema::conflict();
        return false;
    }
    // Names and texts become UTF-16 in the skin: bytes that are no UTF-8
    // would turn into replacement characters, and two names that differ only
    // there into the same name.
    size_t bad = 0;
    if (!platform::strict_utf8_to_utf16(text, &bad)) {
        line_ = static_cast<size_t>(
            std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(bad), '\n'));
        fail("text that is not UTF-8");
        error = error_;
        return false;
    }
    SkinWriter result;
    writer_ = &result;
    lines_ = split_lines(text);
    // check_menus looks at the finished writer, so it runs only after every section has parsed.
    if (!parse_lines(result) || !check_menus(result)) {
        error = error_;
        return false;
    }
    out = std::move(result);
    return true;
}

// Always returns false, so callers can write return fail(...); line_ + 1 turns the index into a
// 1-based line number.
bool SkinSource::fail(const std::string& message) {
    error_ = source_name_ + ":" + std::to_string(line_ + 1) + ": " + message;
    return false;
}

// Only section headers are accepted at the top level: each must be exactly the three tokens
// section, an unquoted word and {. Section names must be unique in the file, compared as UTF-8
// before they become UTF-16.
bool SkinSource::parse_lines(SkinWriter& out) {
    std::vector<std::string> names;
    for (line_ = 0; line_ < lines_.size(); ++line_) {
        const std::string_view line = trim(lines_[line_]);
        if (skipped(line))
            continue;
        std::vector<Token> tokens;
        std::string problem;
        if (!skin_text::split(line, tokens, problem))
            return fail(problem);
        if (tokens.size() != 3 || tokens[0].quoted || tokens[0].text != "section" ||
            tokens[2].quoted || tokens[2].text != "{") {
            return fail("expected \"section NAME {\"");
        }
        const std::string& name = tokens[1].text;
        if (tokens[1].quoted || !skin_text::is_word(name))
            return fail("bad section name " + skin_text::quote(name));
        if (std::find(names.begin(), names.end(), name) != names.end())
            return fail("duplicate section " + name);
        names.push_back(name);
        const size_t opening = line_;
        // Recorded before the body is parsed, so check_menus can report a menu section at its
        // header line.
        section_lines_[platform::utf8_to_utf16(name)] = opening;
        SkinNode node;
        bool closed = false;
        // parse_node starts at the line after the header and leaves line_ on the closing }, which
        // the loop's ++line_ then steps past.
        if (!parse_node(node, closed))
            return false;
        // parse_node returns true with closed still false when the lines run out; line_ is then
        // past the end, so the error moves back to the header line.
        if (!closed) {
            line_ = opening;
            return fail("section " + name + " has no closing }");
        }
        // The section's root counts as one node: a section with two nested node blocks has a tree
        // size of 3.
        if (SkinWriter::tree_size(node) > SkinLimits::max_section_nodes) {
            line_ = opening;
            return fail("section " + name + " has " +
                        SkinLimits::more_than(SkinLimits::max_section_nodes, "nodes"));
        }
        out.sections.emplace_back(platform::utf8_to_utf16(name), std::move(node));
    }
    return true;
}

// Reported at the menu section's opening line.
bool SkinSource::check_menus(const SkinWriter& skin) {
    menu_section_check::Missing missing;
    if (!menu_section_check::find_missing(skin, missing))
        return true;
    line_ = section_lines_[missing.menu];
    return fail("menu section " + platform::utf16_to_utf8(missing.menu) + " needs the section " +
                platform::utf16_to_utf8(missing.section));
}

// Reads lines up to the } that closes this node. A line that is node followed by { (blanks allowed
// between) opens a child, read recursively; any other line must be an attribute. seen holds this
// node's attribute names only, so a child may repeat an attribute its parent has.
bool SkinSource::parse_node(SkinNode& node, bool& closed) {
    std::vector<std::string> seen;
    for (++line_; line_ < lines_.size(); ++line_) {
        const std::string_view line = trim(lines_[line_]);
        if (skipped(line))
            continue;
        if (line == "}") {
            closed = true;
            return true;
        }
        // Also accepts node{ with no blank; a line such as nodex { falls through to
        // parse_attribute and fails there for want of an =.
        if (line.substr(0, 4) == "node" && trim(line.substr(4)) == "{") {
            const size_t opening = line_;
            SkinNode child;
            bool child_closed = false;
            if (!parse_node(child, child_closed))
                return false;
            if (!child_closed) {
                line_ = opening;
                return fail("node has no closing }");
            }
            node.children.push_back(std::move(child));
            continue;
        }
        if (!parse_attribute(line, node, seen))
            return false;
    }
    // Reached at the end of the text with closed still false; the caller reports the missing }.
    return true;
}

// Splits at the first =, so only the value may hold another = (inside a quoted string, for
// example). The trimmed name is recorded as seen before the value is checked.
bool SkinSource::parse_attribute(std::string_view line, SkinNode& node,
                                 std::vector<std::string>& seen) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return fail("expected \"name = value\", \"node {\" or \"}\"");
    const std::string key(trim(line.substr(0, equals)));
    if (std::find(seen.begin(), seen.end(), key) != seen.end())
        return fail("duplicate attribute " + key);
    seen.push_back(key);
    std::vector<Token> tokens;
    std::string problem;
    if (!skin_text::split(line.substr(equals + 1), tokens, problem))
        return fail(problem);
    return add_value(key, tokens, node);
}

// from_chars accepts a leading minus but no plus sign or blanks; end != last rejects trailing text
// such as 12px, and first == last rejects an empty quoted token. Quoted numbers are refused even
// when their text is numeric. A value too large for long long fails as not a number rather than
// out of range; -5 with low 0 gives "-5 is outside 0 .. 255".
bool SkinSource::number(const Token& token, long long low, long long high, long long& out) {
    long long value = 0;
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    const auto [end, status] = std::from_chars(first, last, value);
    if (token.quoted || status != std::errc() || end != last || first == last)
        return fail("expected a number, found " + skin_text::quote(token.text));
    if (value < low || value > high) {
        return fail(token.text + " is outside " + std::to_string(low) + " .. " +
                    std::to_string(high));
    }
    out = value;
    return true;
}

// Returns the index text already has, or appends text to list and gives it the next index, so each
// distinct text is stored once: adding a, b, a to an empty pool gives 0, 1, 0. The map and the
// list stay in step because both change only here.
uint32_t SkinSource::pool_index(std::map<std::u16string, uint32_t>& index,
                                std::vector<std::u16string>& list, const std::u16string& text) {
    const auto [at, added] = index.emplace(text, static_cast<uint32_t>(list.size()));
    if (added)
        list.push_back(text);
    return at->second;
}

bool SkinSource::add_value(const std::string& key, const std::vector<Token>& tokens,
                           SkinNode& node) {
    const skin_schema::Attribute* attribute = skin_schema::find_attribute(key);
    if (attribute == nullptr)
        return fail("unknown attribute " + key);
    const std::u16string name = platform::utf8_to_utf16(key);
    // Token counts indexed by the value type; they agree with add_numbers, which reads two numbers
    // for a point and three for a color. Pictures take a variable count, so their slot is never
    // used and add_picture checks its own tokens.
    const size_t wanted[] = {1, 1, 2, 1, 0, 3};
    const auto type = static_cast<size_t>(attribute->type);
    if (attribute->type != ValueType::picture && tokens.size() != wanted[type])
        return fail(key + " takes " + std::to_string(wanted[type]) + " value(s)");
    switch (attribute->type) {
        case ValueType::integer:
        case ValueType::point:
        case ValueType::color:
            return add_numbers(attribute->type, name, tokens, node);
        case ValueType::font:
        case ValueType::string:
            return add_text(*attribute, name, tokens[0], node);
        case ValueType::picture:
            return add_picture(name, tokens, node);
    }
    // Reached only for a type value outside the listed cases.
    return false;
}

// Integers take the full int32 range, each point coordinate the int16 range and each color part 0
// to 255, so the narrowing casts below keep every value. add_value has already checked the token
// count, so values[i] stays within its three slots.
bool SkinSource::add_numbers(ValueType type, const std::u16string& name,
                             const std::vector<Token>& tokens, SkinNode& node) {
    long long values[3] = {};
    if (type == ValueType::integer) {
        if (!number(tokens[0], INT32_MIN, INT32_MAX, values[0]))
            return false;
        node.ints.emplace_back(name, static_cast<int32_t>(values[0]));
        return true;
    }
    const bool point = type == ValueType::point;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!number(tokens[i], point ? INT16_MIN : 0, point ? INT16_MAX : 255, values[i]))
            return false;
    }
    if (point) {
        node.points.emplace_back(
            name, std::pair{static_cast<int16_t>(values[0]), static_cast<int16_t>(values[1])});
    } else {
        node.colors.emplace_back(name, std::array<uint8_t, 3>{static_cast<uint8_t>(values[0]),
                                                              static_cast<uint8_t>(values[1]),
                                                              static_cast<uint8_t>(values[2])});
    }
    return true;
}

// Fonts must be quoted and pass the size rule before they are pooled. Plain strings must be
// quoted; strings with a keyword list may also be written bare, and either way their text must be
// on the list.
bool SkinSource::add_text(const skin_schema::Attribute& attribute, const std::u16string& name,
                          const Token& token, SkinNode& node) {
    const std::string key(attribute.name);
    const std::u16string text = platform::utf8_to_utf16(token.text);
    if (attribute.type == ValueType::font) {
        if (!token.quoted)
            return fail(key + " takes a quoted font description");
        if (!SkinLimits::font_size_allowed(text))
            return fail(SkinLimits::font_size_problem() + ": " + skin_text::quote(token.text));
        // The index is checked after the text was pooled; a failure here ends the compile, which
        // discards the writer.
        const uint32_t index = pool_index(fonts_, writer_->font_descriptions, text);
        if (index >= SkinLimits::max_fonts)
            return fail(SkinLimits::more_than(SkinLimits::max_fonts, "fonts"));
        node.fonts.emplace_back(name, index);
        return true;
    }
    if (attribute.keyword == Keyword::none && !token.quoted)
        return fail(key + " takes a quoted string");
    if (!skin_schema::keyword_known(attribute.keyword, token.text)) {
        return fail(std::string("unknown ") + keyword_list_name(attribute.keyword) + " " +
                    skin_text::quote(token.text));
    }
    const uint32_t index = pool_index(strings_, writer_->string_values, text);
    if (index >= SkinLimits::max_strings)
        return fail(SkinLimits::more_than(SkinLimits::max_strings, "different strings"));
    // Stored in 16 bits in the node's string table.
    node.strings.emplace_back(name, static_cast<uint16_t>(index));
    return true;
}

// "name", then optionally the eight coordinates, then optionally "flag N".
bool SkinSource::add_picture(const std::u16string& key, const std::vector<Token>& tokens,
                             SkinNode& node) {
    if (tokens.empty() || !tokens[0].quoted)
        return fail("a picture starts with its quoted name");
    size_t next = 1;
    SkinNode::PictureEntry entry;
    // entry.name is the attribute name; the picture's own name goes into the picture pool below.
    entry.name = key;
    long long value = 0;
    // Eight coordinates are read only when at least nine tokens are given and the second is not
    // flag; otherwise the bitmap gives the size, so a 40 by 20 picture gets 0 0 0 0 40 20 40 20.
    // For "btn" flag 3 the bitmap is read, next stays 1 and the flag clause takes the last two
    // tokens.
    if (tokens.size() >= 9 && tokens[1].text != "flag") {
        for (int i = 0; i < 8; ++i) {
            if (!number(tokens[next++], 0, UINT16_MAX, value))
                return false;
            entry.coordinates[i] = static_cast<uint16_t>(value);
        }
    } else {
        uint16_t width = 0;
        uint16_t height = 0;
        if (!bitmap_size(tokens[0].text, width, height))
            return false;
        entry.coordinates = {0, 0, 0, 0, width, height, width, height};
    }
    // The flag must be exactly the last two tokens; any other leftover token fails the check
    // below.
    if (next + 2 == tokens.size() && !tokens[next].quoted && tokens[next].text == "flag") {
        if (!number(tokens[next + 1], 0, 255, value))
            return false;
        entry.flag = static_cast<uint8_t>(value);
        next += 2;
    }
    if (next != tokens.size())
        return fail("expected \"name\" [x0 y0 x1 y1 x2 y2 x3 y3] [flag N] for a picture");
    const uint32_t index =
        pool_index(pictures_, writer_->picture_names, platform::utf8_to_utf16(tokens[0].text));
    if (index >= SkinLimits::max_pictures)
        return fail(SkinLimits::more_than(SkinLimits::max_pictures, "pictures"));
    // Stored in one byte of the picture entry.
    entry.index = static_cast<uint8_t>(index);
    node.pictures.push_back(std::move(entry));
    return true;
}

// The size in the header of the 16-bit bitmap <picture folder>/<name>.bmp.
bool SkinSource::bitmap_size(const std::string& name, uint16_t& width, uint16_t& height) {
    const std::filesystem::path path = picture_folder_ / (name + ".bmp");
    std::ifstream file(path, std::ios::binary);
    unsigned char header[30] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header))
        return fail("cannot read the size of picture " + path.string());
    // Little-endian 32-bit reads from the header: width at byte 18, height at byte 22, and bits
    // per pixel as 16 bits at byte 28, the BMP info-header positions.
    const auto i32 = [&](int at) {
        return static_cast<int32_t>(header[at] | (header[at + 1] << 8) | (header[at + 2] << 16) |
                                    (static_cast<uint32_t>(header[at + 3]) << 24));
    };
    const int32_t w = i32(18);
    // A negative height (rows stored top down) counts by its size; widening to 64 bits keeps the
    // negation of INT32_MIN from overflowing.
    const int64_t h = i32(22) < 0 ? -static_cast<int64_t>(i32(22)) : i32(22);
    const int bits = header[28] | (header[29] << 8);
    // Both sides must fit the 16-bit coordinates.
    if (bits != 16 || w <= 0 || h <= 0 || w > UINT16_MAX || h > UINT16_MAX)
        return fail("picture " + path.string() + " is not a 16-bit bitmap of a usable size");
    width = static_cast<uint16_t>(w);
    height = static_cast<uint16_t>(h);
    return true;
}

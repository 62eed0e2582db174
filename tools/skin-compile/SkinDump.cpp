/*
 * Rebuilds skin source text from a compiled skin file. dump checks the magic and the size, has
 * SkinFileCheck validate the section tree from the header's root offset, then reads the whole
 * string pool into pool_: the header's three counts in order, so fonts start at fonts_start_ and
 * strings at strings_start_. dump_sections then visits the sections in tree order. For each one,
 * dump_record writes the node's attributes through dump_attributes and value, then recurses into
 * its children, all appended to out_. The members are set by dump and only make sense during that
 * call.
 */
#include "SkinDump.h"

#include <algorithm>
#include <utility>

#include "SkinSchema.h"
#include "SkinText.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/file/SkinBytes.h"
#include "framework/skin/file/SkinFileCheck.h"

using namespace skin;

using namespace skin_bytes;

namespace {

// The first eight bytes of a skin file must equal this table exactly.
constexpr uint8_t magic[8] = {0x21, 0x04, 0x3A, 0x04, 0x38, 0x04, 0x3D, 0x04};

std::string indent(int depth) {
    return std::string(4 * static_cast<size_t>(depth), ' ');
}

}  // namespace

bool SkinDump::dump(const std::string& file, std::string& out, std::string& error) {
    bytes_ = reinterpret_cast<const uint8_t*>(file.data());
    const auto size = static_cast<uint32_t>(file.size());
    // Shorter files cannot hold the header fields read below. The upper bound keeps the size
    // within the 32-bit value the checks take.
    if (file.size() < header_size || file.size() > 0xFFFFFFFEu ||
        !std::equal(magic, magic + 8, bytes_)) {
        error = "not a skin file";
        return false;
    }
    // Header fields at offsets 76, 80 and 88 hold the pool counts in pool order. Offset 72 holds
    // the root of the section tree, and 84 is where the pool begins.
    const uint32_t counts[3] = {u32(bytes_ + 76), u32(bytes_ + 80), u32(bytes_ + 88)};
    SkinFileCheck check(bytes_, size, counts[0], counts[1], counts[2]);
    if (!check.check_sections(u32(bytes_ + 72))) {
        error = "the section tree or a node record is broken";
        return false;
    }
    const uint64_t total = uint64_t{counts[0]} + counts[1] + counts[2];
    // Each pool string ends in a 16-bit zero, so it takes at least two bytes. More strings than
    // half the file size cannot fit, and such counts are refused before the loop.
    if (total > size / 2) {
        error = "the pool is broken";
        return false;
    }
    pool_.clear();
    uint64_t at = u32(bytes_ + 84);
    // The strings lie back to back. string_end confirms that a terminated string starts at `at`
    // and gives the offset just past it, which is where the next string starts.
    for (uint64_t i = 0; i < total; ++i) {
        uint64_t end = 0;
        if (!SkinFileCheck::string_end(bytes_, size, at, end)) {
            error = "the pool is broken";
            return false;
        }
        // name_at reads up to a terminator that string_end has just found within the file.
        pool_.push_back(name_at(static_cast<uint32_t>(at)));
        at = end;
    }
    fonts_start_ = counts[0];
    strings_start_ = counts[0] + counts[1];
    out_.clear();
    dump_sections(u32(bytes_ + 72));
    // Moving the text out leaves out_ empty for the next call.
    out = std::move(out_);
    return true;
}

// Reads 16-bit units up to the first zero and converts the result to UTF-8.
std::string SkinDump::name_at(uint32_t offset) const {
    std::u16string text;
    for (const uint8_t* p = bytes_ + offset; u16(p) != 0; p += 2)
        text += static_cast<char16_t>(u16(p));
    return platform::utf16_to_utf8(text);
}

// In order: left subtree, entry, right subtree; the tree was checked to be
// finite and acyclic. An explicit stack, because a valid tree may be a chain
// as long as the file allows.
void SkinDump::dump_sections(uint32_t root) {
    // Each entry's first word links to its left child, the word at +4 to its right child, and the
    // word at +8 to its name. The node record follows section_entry_size bytes after the entry.
    std::vector<uint32_t> lefts;
    uint32_t entry = root;
    while (entry != none || !lefts.empty()) {
        for (; entry != none; entry = u32(bytes_ + entry))
            lefts.push_back(entry);
        entry = lefts.back();
        lefts.pop_back();
        // A blank line separates consecutive sections. There is none before the first.
        if (!out_.empty())
            out_ += "\n";
        out_ += "section " + name_at(u32(bytes_ + entry + 8)) + " {\n";
        dump_record(entry + section_entry_size, 1);
        out_ += "}\n";
        entry = u32(bytes_ + entry + 4);
    }
}

void SkinDump::dump_record(uint32_t offset, int depth) {
    const uint8_t* record = bytes_ + offset;
    dump_attributes(record, depth);
    // The child count is the 16-bit field at +14, and the children's 32-bit offsets follow the
    // record header.
    const uint32_t count = u16(record + 14);
    for (uint32_t i = 0; i < count; ++i) {
        out_ += indent(depth) + "node {\n";
        dump_record(u32(record + record_header_size + 4 * i), depth + 1);
        out_ += indent(depth) + "}\n";
    }
}

void SkinDump::dump_attributes(const uint8_t* record, int depth) {
    std::vector<std::pair<std::u16string, std::string>> lines;
    for (int table = 0; table < table_count; ++table) {
        // Each table runs from the offset at 2 x table up to the offset at 2 x table + 2, so one
        // table ends where the next begins. Entries step by that table's own size.
        const uint32_t end = u16(record + 2 * table + 2);
        for (uint32_t at = u16(record + 2 * table); at < end; at += entry_size[table]) {
            const uint8_t* entry = record + at;
            const std::string name = name_at(u16(entry));
            lines.emplace_back(platform::utf8_to_utf16(name),
                               name + " = " + value(table, entry, name));
        }
    }
    // Names are compared as UTF-16, in code-unit order. The sort is stable, so equal names keep
    // their table order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& line : lines)
        out_ += indent(depth) + line.second + "\n";
}

// Each table has its own entry layout. Integers are a signed 32-bit value at +4. Fonts use a
// 32-bit index at +4 counted from fonts_start_, points two signed 16-bit values, and strings a
// 16-bit index at +2 from strings_start_. Pictures use a pool index in byte 18 (the pool begins
// with pictures), eight 16-bit numbers from +2 and a flag byte at 19. Any other table prints its
// three bytes at +4, +5 and +6.
std::string SkinDump::value(int table, const uint8_t* entry, const std::string& name) const {
    switch (table) {
        case integers:
            return std::to_string(static_cast<int32_t>(u32(entry + 4)));
        case fonts:
            return skin_text::quote(pool_[fonts_start_ + u32(entry + 4)]);
        case points:
            return std::to_string(static_cast<int16_t>(u16(entry + 4))) + " " +
                   std::to_string(static_cast<int16_t>(u16(entry + 6)));
        case strings: {
            const std::string& text = pool_[strings_start_ + u16(entry + 2)];
            const skin_schema::Attribute* known = skin_schema::find_attribute(name);
            const bool keyword = known != nullptr && known->keyword != skin_schema::Keyword::none;
            // A string prints bare only when its key takes a keyword and the text is a single
            // word. Otherwise it is quoted.
            return keyword && skin_text::is_word(text) ? text : skin_text::quote(text);
        }
        case pictures: {
            std::string text = skin_text::quote(pool_[entry[18]]);
            for (int i = 0; i < 8; ++i) {
                text += ' ';
                text += std::to_string(u16(entry + 2 + 2 * i));
            }
            text += " flag ";
            text += std::to_string(entry[19]);
            return text;
        }
        default:
            return std::to_string(entry[4]) + " " + std::to_string(entry[5]) + " " +
                   std::to_string(entry[6]);
    }
}

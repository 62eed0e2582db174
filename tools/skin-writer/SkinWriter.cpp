/*
 * Serializes the sections into the binary skin layout. build reserves a 92-byte header, writes
 * every attribute name once as a NUL-terminated UTF-16 string, then the picture, font and string
 * pools, then the sections as a binary search tree by name, and last fills the header's offsets
 * and counts. Each node becomes a record of table bounds, child offsets and six name-sorted entry
 * tables, and child records are always written before the record that points at them. Problems
 * found along the way are kept by note, and build_checked returns them in place of the bytes.
 */
#include "tools/skin-writer/SkinWriter.h"

#include <algorithm>

#include "framework/skin/file/SkinLimits.h"

using namespace skin;

namespace {

template <typename T>
const std::u16string& name_of(const T& e) {
    return e.first;
}
const std::u16string& name_of(const SkinNode::PictureEntry& e) {
    return e.name;
}

template <typename T>
std::vector<T> sorted(std::vector<T> entries) {
    // std::u16string compares by unsigned code unit, a proper prefix first:
    // the reader's name order.
    std::sort(entries.begin(), entries.end(),
              [](const T& a, const T& b) { return name_of(a) < name_of(b); });
    return entries;
}

}  // namespace

// Resets out_, names_ and error_, so build can run again; it also sorts sections in place.
std::string SkinWriter::build() {
    out_.assign(92, '\0');
    names_.clear();
    error_.clear();
    const char magic[] = "\x21\x04\x3A\x04\x38\x04\x3D\x04";
    out_.replace(0, 8, magic, 8);
    for (auto& [name, node] : sections)
        collect_names(node);
    // Names are collected first so each is written once and gets one offset, which entries later
    // store through name().
    for (const auto& [name, offset] : names_)
        names_[name] = put_string(name);
    // name() keeps only the low 16 bits of an offset, so every name must start inside the first 64
    // KiB.
    if (out_.size() > 0x10000)
        note("attribute names take more than the first 64 KiB of the file");
    check_pool();
    const auto pool = static_cast<uint32_t>(out_.size());
    // Written in the order pictures, fonts, strings, starting at pool; the header records that
    // start and each list's count.
    for (const auto* list : {&picture_names, &font_descriptions, &string_values}) {
        for (const auto& text : *list)
            put_string(text);
    }
    // Sorted by name so put_tree can make the middle section each subtree's root.
    std::sort(sections.begin(), sections.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // For five sections put_tree(0, 5) makes section 2 the root, with 1 over 0 on the left and 4
    // over 3 on the right; no sections store 0xFFFFFFFF.
    set_u32(72, put_tree(0, sections.size()));
    set_u32(76, static_cast<uint32_t>(picture_names.size()));
    set_u32(80, static_cast<uint32_t>(font_descriptions.size()));
    set_u32(84, pool);
    set_u32(88, static_cast<uint32_t>(string_values.size()));
    // 0xFFFFFFFF marks an empty subtree, so no offset may reach it.
    if (out_.size() > 0xFFFFFFFEu)
        note("the file would be larger than 4 GiB");
    return out_;
}

bool SkinWriter::build_checked(std::string& out, std::string& error) {
    std::string file = build();
    if (!error_.empty()) {
        error = error_;
        return false;
    }
    out = std::move(file);
    return true;
}

// Only notes problems, so build still writes the pools and build_checked then refuses the result.
void SkinWriter::check_pool() {
    const struct {
        size_t count;
        uint32_t limit;
        const char* what;
    } pools[] = {{picture_names.size(), SkinLimits::max_pictures, "pictures"},
                 {font_descriptions.size(), SkinLimits::max_fonts, "fonts"},
                 {string_values.size(), SkinLimits::max_strings, "different strings"}};
    for (const auto& pool : pools) {
        if (pool.count > pool.limit)
            note(SkinLimits::more_than(pool.limit, pool.what));
    }
    for (const auto& description : font_descriptions) {
        if (!SkinLimits::font_size_allowed(description))
            note(SkinLimits::font_size_problem());
    }
}

size_t SkinWriter::tree_size(const SkinNode& node) {
    size_t size = 1;
    for (const auto& child : node.children)
        size += tree_size(child);
    return size;
}

// Keeps the first problem; later ones are dropped.
void SkinWriter::note(const std::string& problem) {
    if (error_.empty())
        error_ = problem;
}

// names_[...] inserts each name with a placeholder offset that build replaces.
void SkinWriter::collect_names(const SkinNode& node) {
    for (const auto& e : node.ints)
        names_[e.first];
    for (const auto& e : node.fonts)
        names_[e.first];
    for (const auto& e : node.points)
        names_[e.first];
    for (const auto& e : node.strings)
        names_[e.first];
    for (const auto& e : node.pictures)
        names_[e.name];
    for (const auto& e : node.colors)
        names_[e.first];
    for (const auto& child : node.children)
        collect_names(child);
}

void SkinWriter::put_u16(uint16_t v) {
    put_u8(static_cast<uint8_t>(v));
    put_u8(static_cast<uint8_t>(v >> 8));
}

void SkinWriter::put_u32(uint32_t v) {
    put_u16(static_cast<uint16_t>(v));
    put_u16(static_cast<uint16_t>(v >> 16));
}

void SkinWriter::set_u32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out_[at + i] = static_cast<char>(v >> (8 * i));
}

uint32_t SkinWriter::put_string(const std::u16string& text) {
    const auto at = static_cast<uint32_t>(out_.size());
    for (const char16_t unit : text)
        put_u16(unit);
    put_u16(0);
    return at;
}

// The subtree of sections [first, last), its root entry's offset.
uint32_t SkinWriter::put_tree(size_t first, size_t last) {
    if (first == last)
        return 0xFFFFFFFF;
    const size_t middle = (first + last) / 2;
    const uint32_t left = put_tree(first, middle);
    const uint32_t right = put_tree(middle + 1, last);
    const std::vector<uint32_t> children = put_children(sections[middle].second);
    const uint32_t name = put_string(sections[middle].first);
    const auto entry = static_cast<uint32_t>(out_.size());
    put_u32(left);
    put_u32(right);
    put_u32(name);
    put_record(sections[middle].second, children);
    // The same node limit parse_lines applies, checked for every section the writer holds.
    if (tree_size(sections[middle].second) > SkinLimits::max_section_nodes)
        note("a section has " + SkinLimits::more_than(SkinLimits::max_section_nodes, "nodes"));
    return entry;
}

std::vector<uint32_t> SkinWriter::put_children(const SkinNode& node) {
    std::vector<uint32_t> offsets;
    for (const auto& child : node.children) {
        const std::vector<uint32_t> grandchildren = put_children(child);
        offsets.push_back(put_record(child, grandchildren));
    }
    return offsets;
}

// A record begins with seven 16-bit table bounds relative to its start and a 16-bit child count,
// 16 bytes, then 4 bytes per child offset, then the tables. With 2 children, 3 ints and 1 picture
// the bounds are 24, 48, 48, 48, 48, 68, 68.
uint32_t SkinWriter::put_record(const SkinNode& node, const std::vector<uint32_t>& children) {
    const auto at = static_cast<uint32_t>(out_.size());
    size_t bound = 16 + 4 * children.size();
    const size_t counts[6] = {node.ints.size(),    node.fonts.size(),    node.points.size(),
                              node.strings.size(), node.pictures.size(), node.colors.size()};
    // Entry sizes in bytes, in table order, matching what put_entries writes for each.
    const int sizes[6] = {8, 8, 8, 4, 20, 8};
    size_t end = bound;
    for (int t = 0; t < 6; ++t)
        end += counts[t] * sizes[t];
    // The record is still written with truncated bounds; the note makes build_checked fail.
    if (end > 0xFFFF || children.size() > 0xFFFF)
        note("a node has more attributes and children than its 16-bit table offsets can hold");
    put_u16(static_cast<uint16_t>(bound));
    for (int t = 0; t < 6; ++t) {
        bound += counts[t] * sizes[t];
        put_u16(static_cast<uint16_t>(bound));
    }
    put_u16(static_cast<uint16_t>(children.size()));
    for (const uint32_t child : children)
        put_u32(child);
    put_entries(node);
    return at;
}

uint16_t SkinWriter::name(const std::u16string& text) const {
    return static_cast<uint16_t>(names_.at(text));
}

// Each table is written sorted by name, in the order ints, fonts, points, strings, pictures,
// colors that put_record's bounds assume. Point coordinates go out as 16-bit two's complement
// patterns, and each color gets a zero byte after its three parts.
void SkinWriter::put_entries(const SkinNode& node) {
    for (const auto& [key, value] : sorted(node.ints)) {
        put_u32(name(key));
        put_u32(static_cast<uint32_t>(value));
    }
    for (const auto& [key, value] : sorted(node.fonts)) {
        put_u32(name(key));
        put_u32(value);
    }
    for (const auto& [key, value] : sorted(node.points)) {
        put_u32(name(key));
        put_u16(static_cast<uint16_t>(value.first));
        put_u16(static_cast<uint16_t>(value.second));
    }
    for (const auto& [key, value] : sorted(node.strings)) {
        put_u16(name(key));
        put_u16(value);
    }
    for (const auto& e : sorted(node.pictures)) {
        put_u16(name(e.name));
        for (const uint16_t c : e.coordinates)
            put_u16(c);
        put_u8(e.index);
        put_u8(e.flag);
    }
    for (const auto& [key, value] : sorted(node.colors)) {
        put_u32(name(key));
        for (const uint8_t c : value)
            put_u8(c);
        put_u8(0);
    }
}

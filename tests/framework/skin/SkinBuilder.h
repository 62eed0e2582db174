#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Encodes skin files for tests: a header, the attribute and section names,
// the pool, then the section tree (balanced, by name) with node records.
// Indices are written as given, so tests can also make files that point
// outside their pools.
struct SkinNode {
    struct PictureEntry {
        std::u16string name;
        std::array<uint16_t, 8> coordinates{};  // x, y of the four points
        uint8_t index{0};
        uint8_t flag{0};
    };
    std::vector<std::pair<std::u16string, int32_t>> ints;
    std::vector<std::pair<std::u16string, uint32_t>> fonts;
    std::vector<std::pair<std::u16string, std::pair<int16_t, int16_t>>> points;
    std::vector<std::pair<std::u16string, uint16_t>> strings;
    std::vector<PictureEntry> pictures;
    std::vector<std::pair<std::u16string, std::array<uint8_t, 3>>> colors;
    std::vector<SkinNode> children;
};

class SkinBuilder {
public:
    std::vector<std::u16string> picture_names;
    std::vector<std::u16string> font_descriptions;
    std::vector<std::u16string> string_values;
    std::vector<std::pair<std::u16string, SkinNode>> sections;

    std::string build() {
        out_.assign(92, '\0');
        const char magic[] = "\x21\x04\x3A\x04\x38\x04\x3D\x04";
        out_.replace(0, 8, magic, 8);
        for (auto& [name, node] : sections)
            collect_names(node);
        for (const auto& [name, offset] : names_)
            names_[name] = put_string(name);
        const auto pool = static_cast<uint32_t>(out_.size());
        for (const auto* list : {&picture_names, &font_descriptions, &string_values}) {
            for (const auto& text : *list)
                put_string(text);
        }
        std::sort(sections.begin(), sections.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        set_u32(72, put_tree(0, sections.size()));
        set_u32(76, static_cast<uint32_t>(picture_names.size()));
        set_u32(80, static_cast<uint32_t>(font_descriptions.size()));
        set_u32(84, pool);
        set_u32(88, static_cast<uint32_t>(string_values.size()));
        return out_;
    }

private:
    void collect_names(const SkinNode& node) {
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

    void put_u8(uint8_t v) { out_ += static_cast<char>(v); }
    void put_u16(uint16_t v) {
        put_u8(static_cast<uint8_t>(v));
        put_u8(static_cast<uint8_t>(v >> 8));
    }
    void put_u32(uint32_t v) {
        put_u16(static_cast<uint16_t>(v));
        put_u16(static_cast<uint16_t>(v >> 16));
    }
    void set_u32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out_[at + i] = static_cast<char>(v >> (8 * i));
    }
    uint32_t put_string(const std::u16string& text) {
        const auto at = static_cast<uint32_t>(out_.size());
        for (const char16_t unit : text)
            put_u16(unit);
        put_u16(0);
        return at;
    }

    // The subtree of sections [first, last), its root entry's offset.
    uint32_t put_tree(size_t first, size_t last) {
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
        return entry;
    }

    std::vector<uint32_t> put_children(const SkinNode& node) {
        std::vector<uint32_t> offsets;
        for (const auto& child : node.children) {
            const std::vector<uint32_t> grandchildren = put_children(child);
            offsets.push_back(put_record(child, grandchildren));
        }
        return offsets;
    }

    template <typename T>
    static std::vector<T> sorted(std::vector<T> entries) {
        std::sort(entries.begin(), entries.end(),
                  [](const T& a, const T& b) { return name_of(a) < name_of(b); });
        return entries;
    }
    template <typename T>
    static const std::u16string& name_of(const T& e) {
        return e.first;
    }
    static const std::u16string& name_of(const SkinNode::PictureEntry& e) { return e.name; }

    uint32_t put_record(const SkinNode& node, const std::vector<uint32_t>& children) {
        const auto at = static_cast<uint32_t>(out_.size());
        uint16_t bound = static_cast<uint16_t>(16 + 4 * children.size());
        const size_t counts[6] = {node.ints.size(),    node.fonts.size(),    node.points.size(),
                                  node.strings.size(), node.pictures.size(), node.colors.size()};
        const int sizes[6] = {8, 8, 8, 4, 20, 8};
        put_u16(bound);
        for (int t = 0; t < 6; ++t) {
            bound = static_cast<uint16_t>(bound + counts[t] * sizes[t]);
            put_u16(bound);
        }
        put_u16(static_cast<uint16_t>(children.size()));
        for (const uint32_t child : children)
            put_u32(child);
        put_entries(node);
        return at;
    }

    uint16_t name(const std::u16string& text) { return static_cast<uint16_t>(names_.at(text)); }

    void put_entries(const SkinNode& node) {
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

    std::string out_;
    std::map<std::u16string, uint32_t> names_;
};

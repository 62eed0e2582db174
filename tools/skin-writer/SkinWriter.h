#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One node record to encode: its typed attribute tables (in any order; the
// writer sorts them) and its children in child order. Pool indices are
// written as given.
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

// Encodes a skin file: the header, every attribute name (first, so that the
// 16-bit name offsets reach them), the pool, then the section tree (balanced
// by name order) with the node records, children before their parents.
class SkinWriter {
public:
    std::vector<std::u16string> picture_names;
    std::vector<std::u16string> font_descriptions;
    std::vector<std::u16string> string_values;
    std::vector<std::pair<std::u16string, SkinNode>> sections;

    // The file, whatever the format's limits say (tests use it to make files
    // the reader must reject).
    std::string build();
    // The file when it keeps the format's limits and the reader's
    // (SkinLimits); otherwise false with a message in error and out
    // untouched.
    bool build_checked(std::string& out, std::string& error);

    // The records of a node's tree, its own included.
    static size_t tree_size(const SkinNode& node);

private:
    void collect_names(const SkinNode& node);
    void put_u8(uint8_t v) { out_ += static_cast<char>(v); }
    void put_u16(uint16_t v);
    void put_u32(uint32_t v);
    void set_u32(size_t at, uint32_t v);
    uint32_t put_string(const std::u16string& text);
    uint32_t put_tree(size_t first, size_t last);
    std::vector<uint32_t> put_children(const SkinNode& node);
    uint32_t put_record(const SkinNode& node, const std::vector<uint32_t>& children);
    uint16_t name(const std::u16string& text) const;
    void put_entries(const SkinNode& node);
    void note(const std::string& problem);
    void check_pool();

    std::string out_;
    std::map<std::u16string, uint32_t> names_;
    std::string error_;  // the first limit broken while encoding
};

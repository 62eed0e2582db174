#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "framework/skin/SkinNamespace.h"

namespace skin {

// Checks the structure of a whole skin file once, so that lookups can trust
// it: the section tree and every node record, their tables and child
// offsets, attribute and section names, and the pool indices the entries
// hold. Records form trees: none is reached twice. A file that fails any
// check is rejected as a whole.
class SkinFileCheck {
public:
    // Records may nest this deep; deeper files are taken as corrupt.
    static constexpr int max_depth = 64;

    SkinFileCheck(const uint8_t* bytes, uint32_t size, uint32_t picture_count, uint32_t font_count,
                  uint32_t string_count);

    // Whether the pool's counts keep SkinLimits.
    bool check_counts() const;
    // Walks the section tree from root (skin_bytes::none for no sections).
    // A section whose tree holds more than SkinLimits::max_section_nodes
    // records fails.
    bool check_sections(uint32_t root);
    // Offsets of every record reached, sorted; after a successful check.
    std::vector<uint32_t> record_offsets() const;

    // Sets end past the NUL of the UTF-16LE string at offset when it ends
    // within the file.
    static bool string_end(const uint8_t* bytes, uint32_t size, uint64_t offset, uint64_t& end);

private:
    bool check_name(uint32_t offset);
    bool check_record(uint32_t offset, int depth);
    bool check_tables(uint32_t offset);
    bool check_entry(int table, const uint8_t* entry);
    bool check_children(uint32_t offset, int depth);

    const uint8_t* bytes_{nullptr};
    uint32_t size_{0};
    uint32_t counts_[3]{};  // pictures, fonts, strings
    std::set<uint32_t> good_names_;
    std::set<uint32_t> records_;   // every record reached so far
    uint32_t section_records_{0};  // of the section being checked
};

}  // namespace skin

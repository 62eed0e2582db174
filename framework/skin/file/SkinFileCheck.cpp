/*
 * Checks a skin file's bytes before any lookup reads them. check_sections walks the chain of
 * section entries with its own stack and hands each section's record tree to check_record.
 * check_record recurses through check_tables, where each entry goes through check_entry, and
 * through check_children. Names are checked once per offset and remembered in good_names_.
 * records_ collects the records of all sections, so a record reached twice fails, and after a full
 * pass record_offsets lists them sorted. Sums that bound a read are formed in 64 bits, so offsets
 * near 2^32 do not wrap.
 */
#include "framework/skin/file/SkinFileCheck.h"

#include "framework/skin/file/SkinBytes.h"
#include "framework/skin/file/SkinLimits.h"

namespace skin {

using namespace skin_bytes;

SkinFileCheck::SkinFileCheck(const uint8_t* bytes, uint32_t size, uint32_t picture_count,
                             uint32_t font_count, uint32_t string_count)
    : bytes_(bytes), size_(size), counts_{picture_count, font_count, string_count} {}

// Steps two bytes at a time from offset until a zero unit fits inside size. Example: a unit 'A' at
// 10 and a zero at 12 give end 14. An offset at or past size, or a string with no terminator,
// gives false.
bool SkinFileCheck::string_end(const uint8_t* bytes, uint32_t size, uint64_t offset,
                               uint64_t& end) {
    for (uint64_t at = offset; at + 2 <= size; at += 2) {
        if (u16(bytes + at) == 0) {
            end = at + 2;
            return true;
        }
    }
    return false;
}

// Many entries share one name offset, so an offset that already passed skips the scan.
bool SkinFileCheck::check_name(uint32_t offset) {
    if (good_names_.count(offset) != 0)
        return true;
    uint64_t end = 0;
    if (!string_end(bytes_, size_, offset, end))
        return false;
    good_names_.insert(offset);
    return true;
}

bool SkinFileCheck::check_counts() const {
    return counts_[0] <= SkinLimits::max_pictures && counts_[1] <= SkinLimits::max_fonts &&
           counts_[2] <= SkinLimits::max_strings;
}

// A section entry is 12 bytes: two follow-on entry offsets at +0 and +4, the name offset at +8,
// and the section's record directly after it.
bool SkinFileCheck::check_sections(uint32_t root) {
    // An explicit stack and a visited set: a degenerate but valid tree may be
    // long, and a tree that loops back on itself is rejected.
    std::set<uint32_t> visited;
    std::vector<uint32_t> pending;
    if (root != none)
        pending.push_back(root);
    while (!pending.empty()) {
        const uint32_t entry = pending.back();
        pending.pop_back();
        if (!visited.insert(entry).second)
            return false;
        // The entry and its record's 16-byte header must both fit. An entry at size - 20 fails
        // because 12 + 16 reaches past the end.
        if (uint64_t{entry} + section_entry_size + record_header_size > size_)
            return false;
        const uint8_t* p = bytes_ + entry;
        if (!check_name(u32(p + 8)))
            return false;
        // The node limit counts per section, so the count restarts before each section's tree.
        section_records_ = 0;
        if (!check_record(entry + section_entry_size, 0))
            return false;
        for (const uint32_t next : {u32(p), u32(p + 4)}) {
            if (next != none)
                pending.push_back(next);
        }
    }
    return true;
}

bool SkinFileCheck::check_record(uint32_t offset, int depth) {
    // The section's own record is depth 0, so levels 0 through 64 pass.
    if (depth > max_depth)
        return false;
    // Each record belongs to one parent. A record reached twice is either a
    // loop or shared by several parents, and sharing lets a small file stand
    // for a tree of billions of nodes, nested past the depth limit, that
    // every reader of the tree would have to walk.
    if (!records_.insert(offset).second)
        return false;
    if (++section_records_ > SkinLimits::max_section_nodes)
        return false;
    if (uint64_t{offset} + record_header_size > size_)
        return false;
    return check_tables(offset) && check_children(offset, depth);
}

// The record header holds seven u16 table bounds at bytes 0 to 12, measured from the record. Table
// t runs from bound t to bound t+1. Example: integers from 16 to 32 hold two 8-byte entries.
bool SkinFileCheck::check_tables(uint32_t offset) {
    const uint8_t* record = bytes_ + offset;
    for (int table = 0; table < table_count; ++table) {
        const uint32_t start = u16(record + 2 * table);
        const uint32_t end = u16(record + 2 * table + 2);
        if (start > end || uint64_t{offset} + end > size_)
            return false;
        if ((end - start) % entry_size[table] != 0)
            return false;
        for (uint32_t at = start; at < end; at += entry_size[table]) {
            if (!check_entry(table, record + at))
                return false;
        }
    }
    return true;
}

// Every entry starts with a u16 name offset. Integers, points and colours need nothing more; the
// other kinds hold a pool index that must lie below that pool's count.
bool SkinFileCheck::check_entry(int table, const uint8_t* entry) {
    if (!check_name(u16(entry)))
        return false;
    switch (table) {
        case fonts:
            return u32(entry + 4) < counts_[1];
        case strings:
            return u16(entry + 2) < counts_[2];
        case pictures:
            return entry[18] < counts_[0];
        default:
            return true;
    }
}

// The child count is the u16 at header byte 14, and that many u32 child offsets follow the 16-byte
// header. The whole array must fit before any child is read.
bool SkinFileCheck::check_children(uint32_t offset, int depth) {
    const uint32_t count = u16(bytes_ + offset + 14);
    const uint64_t first = uint64_t{offset} + record_header_size;
    if (first + 4 * uint64_t{count} > size_)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!check_record(u32(bytes_ + first + 4 * i), depth + 1))
            return false;
    }
    return true;
}

// std::set iterates in ascending order, so the vector comes out sorted.
std::vector<uint32_t> SkinFileCheck::record_offsets() const {
    return std::vector<uint32_t>(records_.begin(), records_.end());
}

}  // namespace skin

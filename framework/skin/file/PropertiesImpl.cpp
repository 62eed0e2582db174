/*
 * Loads a compiled skin file and answers typed lookups into it. The constructor reads the whole
 * file and parses it into a scratch object that is swapped in only when every check passes, so a
 * failed parse leaves the object empty. Parsing validates the header counts and section tree,
 * reads the string pool, then loads pictures and fonts from the pool's first two runs and keeps
 * the rest as strings. Lookups find a section by walking a binary tree of names, then
 * binary-search the record's per-type table and decode the entry's bytes, returning the caller's
 * fallback whenever anything is absent.
 */
#include "framework/skin/file/PropertiesImpl.h"

#include <algorithm>
#include <climits>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/fonts/FontDesc.h"
#include "framework/foundation/io/File.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/scheduler/Stopwatch.h"
#include "framework/skin/file/SkinBytes.h"
#include "framework/skin/file/SkinFileCheck.h"
#include "framework/skin/file/SkinLimits.h"

namespace skin {

using namespace skin_bytes;

namespace {

constexpr uint8_t magic[8] = {0x21, 0x04, 0x3A, 0x04, 0x38, 0x04, 0x3D, 0x04};

// Writes a fixed list of labels and numbers to the log on each load; nothing is computed from the
// file.
void log_record_sizes() {
    static constexpr struct {
        const char* label;
        int value;
    } sizes[] = {
        {"sizeof(Node*4)=", 8},       {"sizeof(IntegerNode*4)=", 32}, {"sizeof(PointNode*4)=", 32},
        {"sizeof(Node)=", 2},         {"sizeof(IntegerNode)=", 8},    {"IntegerNode::Size=", 8},
        {"sizeof(PointNode)=", 8},    {"PointNode::Size=", 8},        {"sizeof(ColorNode)=", 8},
        {"ColorNode::Size=", 8},      {"sizeof(StringNode)=", 4},     {"StringNode::Size=", 4},
        {"sizeof(PictureNode)=", 20}, {"PictureNode::Size=", 20},
    };
    const LogStreamRef log = log_stream();
    for (const auto& size : sizes)
        log << size.label << size.value << "\n";
}

// The pool strings in order; false when one does not end within the file.
bool read_pool(const uint8_t* bytes, uint32_t size, uint64_t offset, uint64_t count,
               std::vector<WString>& out) {
    // Each string needs at least a two-byte terminator, so a count above half the file size cannot
    // fit and is refused before any allocation.
    if (count > size / 2)
        return false;  // every string takes at least its NUL
    std::vector<WString> pool;
    pool.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t end = 0;
        if (!SkinFileCheck::string_end(bytes, size, offset, end))
            return false;
        WString text;
        // Copies the code units up to end, leaving out the last one before it; for a string at 100
        // with end 106 the units at 100 and 102 are taken, not 104.
        for (uint64_t at = offset; at + 2 < end; at += 2)
            text += static_cast<WChar>(u16(bytes + at));
        pool.push_back(std::move(text));
        offset = end;
    }
    out = std::move(pool);
    return true;
}

}  // namespace

PropertiesImpl::PropertiesImpl(WStringView path, const ScreenInfo& screen) {
    log_record_sizes();
    File file(path, 0);
    // An unopened file reads as size 0, which the header check in parse_checked then rejects.
    const uint32_t size = file.is_open() ? file.size() : 0;
    if (size > INT_MAX)
        return;
    ByteBuffer bytes(static_cast<int>(size));
    if (size > 0 && file.read(bytes.data(), static_cast<int>(size)) < static_cast<int>(size)) {
        log_stream() << "Error: skin [" << path << "] failed to load"
                     << "\n";
        return;
    }
    // The parse result is not kept here; a failure only leaves the object with no header.
    parse(bytes, parent_directory(path), screen.dpi_scale);
}

PropertiesImpl::~PropertiesImpl() {
    // This skin's font handles are dropped before release_unused_fonts runs, so they no longer
    // count among the fonts in use.
    fonts_.clear();
    release_unused_fonts();
}

bool PropertiesImpl::parse(const ByteBuffer& bytes, WStringView picture_folder, int scale_shift) {
    // Parsing into a scratch object and swapping only on success keeps the current contents whole
    // when the file is bad.
    PropertiesImpl parsed;
    if (!parsed.parse_checked(bytes, picture_folder, scale_shift))
        return false;
    swap(parsed);
    return true;
}

bool PropertiesImpl::parse_checked(const ByteBuffer& bytes, WStringView picture_folder,
                                   int scale_shift) {
    const uint8_t* data = bytes.bytes();
    const auto size = static_cast<uint32_t>(bytes.length());
    if (size < header_size || !std::equal(magic, magic + 8, data))
        return false;
    // Header fields read here: picture, font and string counts at 76, 80 and 88, the section tree
    // root at 72, and the pool offset at 84.
    const uint32_t counts[3] = {u32(data + 76), u32(data + 80), u32(data + 88)};
    SkinFileCheck check(data, size, counts[0], counts[1], counts[2]);
    if (!check.check_counts() || !check.check_sections(u32(data + 72)))
        return false;
    std::vector<WString> pool;
    // The counts are summed in 64 bits so that three large 32-bit values cannot wrap into a small
    // total that would pass the size check.
    if (!read_pool(data, size, u32(data + 84), uint64_t{counts[0]} + counts[1] + counts[2], pool)) {
        return false;
    }
    // Font descriptions are checked before any picture is loaded, so a bad size fails without the
    // cost of loading pictures.
    for (uint32_t i = 0; i < counts[1]; ++i) {
        const WString& description = pool[counts[0] + i];
        if (!SkinLimits::font_size_allowed(description)) {
            log_stream() << "PropertiesImpl::PropertiesImpl font size out of range {" << description
                         << "}\n";
            return false;
        }
    }

    scale_shift_ = scale_shift;
    const Stopwatch stopwatch;
    const WString folder(picture_folder);
    for (uint32_t i = 0; i < counts[0]; ++i) {
        const WString& name = pool[i];
        Picture picture = load_565(join_path(folder, name));
        // A picture that comes back 0 by 0 is taken as a load failure and fails the whole skin.
        if (picture.size().width == 0 && picture.size().height == 0) {
            log_stream() << "PropertiesImpl::PropertiesImpl picture failed to load {" << name
                         << "}\n";
            return false;
        }
        log_stream() << "PropertiesImpl::PropertiesImpl picture load time=" << stopwatch.elapsed()
                     << " {" << name << "}\n";
        pictures_.push_back(std::move(picture));
    }
    for (uint32_t i = 0; i < counts[1]; ++i) {
        FontDesc desc(1 << scale_shift);
        desc.parse(pool[counts[0] + i]);  // fields that do not parse keep their defaults
        fonts_.push_back(foundation::get_font(desc));
    }
    // The strings are whatever follows the pictures and fonts in the pool.
    strings_.assign(pool.begin() + counts[0] + counts[1], pool.end());
    log_stream() << "PropertiesImpl::PropertiesImpl fonts create time=" << stopwatch.elapsed()
                 << "\n";
    record_offsets_ = check.record_offsets();
    file_bytes_ = bytes;
    // header_ is set last and points into this object's own copy of the bytes; every lookup treats
    // null as no skin.
    header_ = file_bytes_.bytes();
    return true;
}

void PropertiesImpl::swap(PropertiesImpl& other) noexcept {
    std::swap(file_bytes_, other.file_bytes_);
    std::swap(header_, other.header_);
    pictures_.swap(other.pictures_);
    fonts_.swap(other.fonts_);
    strings_.swap(other.strings_);
    std::swap(scale_shift_, other.scale_shift_);
    record_offsets_.swap(other.record_offsets_);
}

SkinRecord PropertiesImpl::find_section(WStringView name) const {
    if (header_ == nullptr)
        return {};
    // The tree was checked to be finite and acyclic when the file was parsed.
    uint32_t entry = u32(header_ + 72);
    // Each tree entry holds a left offset at 0, a right offset at 4 and a name offset at 8; a
    // smaller name goes left. The record itself starts right after the entry.
    while (entry != none) {
        const uint8_t* p = header_ + entry;
        const int order = compare_name(name, header_ + u32(p + 8));
        if (order == 0)
            return SkinRecord(p + section_entry_size);
        entry = order < 0 ? u32(p) : u32(p + 4);
    }
    return {};
}

SkinRecord PropertiesImpl::child_record(uint32_t offset) const {
    // Only offsets recorded as records during the file check are accepted; record_offsets_ must
    // stay sorted for binary_search. Anything else yields an empty record.
    if (!std::binary_search(record_offsets_.begin(), record_offsets_.end(), offset))
        return {};
    return SkinRecord(header_ + offset);
}

const uint8_t* PropertiesImpl::find_entry(SkinRecord record, int table, WStringView name) const {
    if (!record || header_ == nullptr)
        return nullptr;
    const uint8_t* base = record.bytes();
    // A record opens with one 16-bit start offset per table, and table t ends where table t+1
    // starts; with starts 10 and 34 and 8-byte entries the table holds 3 entries.
    const uint32_t start = u16(base + 2 * table);
    const int step = entry_size[table];
    uint32_t lo = 0;
    uint32_t hi = (u16(base + 2 * table + 2) - start) / step;
    // Entries are searched as sorted by name, each entry beginning with the 16-bit offset of its
    // name.
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        const uint8_t* entry = base + start + mid * step;
        const int order = compare_name(name, header_ + u16(entry));
        if (order == 0)
            return entry;
        if (order < 0) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return nullptr;
}

int32_t PropertiesImpl::get_int(SkinRecord record, WStringView name, int32_t fallback) const {
    const uint8_t* entry = find_entry(record, integers, name);
    return entry == nullptr ? fallback : static_cast<int32_t>(u32(entry + 4));
}

Font PropertiesImpl::get_font(SkinRecord record, WStringView name, const Font& fallback) const {
    const uint8_t* entry = find_entry(record, fonts, name);
    // The font index is a 32-bit value at entry+4, into the fonts built in pool order.
    return entry == nullptr ? fallback : fonts_[u32(entry + 4)];
}

Point PropertiesImpl::get_point(SkinRecord record, WStringView name, Point fallback) const {
    const uint8_t* entry = find_entry(record, points, name);
    if (entry == nullptr)
        return fallback;
    // Multiplying keeps the sign of negative values, as a left shift would.
    const int factor = 1 << scale_shift_;
    // With scale_shift_ 1 the factor is 2, so a stored -3 becomes -6.
    return {static_cast<int16_t>(u16(entry + 4)) * factor,
            static_cast<int16_t>(u16(entry + 6)) * factor};
}

const WString& PropertiesImpl::get_string(SkinRecord record, WStringView name,
                                          const WString& fallback) const {
    const uint8_t* entry = find_entry(record, strings, name);
    // The string index is the 16-bit value at entry+2.
    return entry == nullptr ? fallback : strings_[u16(entry + 2)];
}

Color PropertiesImpl::get_color(SkinRecord record, WStringView name, Color fallback) const {
    const uint8_t* entry = find_entry(record, colors, name);
    if (entry == nullptr)
        return fallback;
    // The color is three bytes at entry+4 with alpha always 255.
    return {entry[4], entry[5], entry[6], 255};
}

Picture PropertiesImpl::get_picture(SkinRecord record, WStringView name,
                                    const Picture& fallback) const {
    const uint8_t* entry = find_entry(record, pictures, name);
    if (entry == nullptr)
        return fallback;
    Point corners[4];
    // Each of the four corners is two unsigned 16-bit values scaled by the shift; they start at
    // entry+2 in 4-byte steps.
    for (int i = 0; i < 4; ++i) {
        corners[i] = {u16(entry + 2 + 4 * i) << scale_shift_, u16(entry + 4 + 4 * i)
                                                                  << scale_shift_};
    }
    // Byte 18 picks the loaded picture and byte 19 becomes the boolean argument; when
    // Picture::make gives nothing, the fallback is returned.
    const std::optional<Picture> picture =
        Picture::make(pictures_[entry[18]].source(), corners[0], corners[1], corners[2], corners[3],
                      scale_shift_, entry[19] != 0);
    return picture ? *picture : fallback;
}

}  // namespace skin

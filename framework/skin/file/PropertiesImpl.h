#pragma once

#include <cstdint>
#include <vector>

#include "framework/foundation/core/Point.h"
#include "framework/foundation/drawing/Picture.h"
#include "framework/foundation/fonts/Font.h"
#include "framework/foundation/io/ByteBuffer.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/file/SkinRecord.h"
#include "framework/skin/tree/Color.h"

namespace foundation {
struct ScreenInfo;
}

namespace skin {

// The content of one skin file: the file's bytes and the pictures, fonts and
// strings its pool names. The whole file is checked once when it is parsed
// (every offset, table, name and index), so the lookups below only read
// bytes known to lie inside the file and answer with the default otherwise.
class PropertiesImpl {
public:
    // Empty: no skin (loaded() is false).
    PropertiesImpl() = default;
    // Reads and parses the skin file at path for the screen's scale step;
    // loaded() tells whether it succeeded.
    PropertiesImpl(WStringView path, const ScreenInfo& screen);
    // Drops the fonts the skin made that nothing else uses.
    ~PropertiesImpl();
    PropertiesImpl(const PropertiesImpl&) = delete;
    PropertiesImpl& operator=(const PropertiesImpl&) = delete;

    // Parses a whole skin file held in memory; pictures are loaded from
    // picture_folder, in place of the current content. On failure nothing
    // changes.
    bool parse(const ByteBuffer& bytes, WStringView picture_folder, int scale_shift);

    bool loaded() const { return header_ != nullptr; }
    int scale_shift() const { return scale_shift_; }
    void swap(PropertiesImpl& other) noexcept;

    // The section's record, or null when there is no such section.
    SkinRecord find_section(WStringView name) const;
    // The record at a file offset taken from a record's child offsets; null
    // for an offset that is not a record of this file.
    SkinRecord child_record(uint32_t offset) const;

    int32_t get_int(SkinRecord record, WStringView name, int32_t fallback) const;
    Font get_font(SkinRecord record, WStringView name, const Font& fallback) const;
    // Shifted left by the scale step.
    Point get_point(SkinRecord record, WStringView name, Point fallback) const;
    const WString& get_string(SkinRecord record, WStringView name, const WString& fallback) const;
    // Alpha 255 when found; the fallback keeps its own alpha.
    Color get_color(SkinRecord record, WStringView name, Color fallback) const;
    // Shares the pool picture's source, points shifted by the scale step.
    Picture get_picture(SkinRecord record, WStringView name, const Picture& fallback) const;

private:
    bool parse_checked(const ByteBuffer& bytes, WStringView picture_folder, int scale_shift);
    // The entry named name in one of the record's tables (skin_bytes::Table),
    // by binary search; null when there is none.
    const uint8_t* find_entry(SkinRecord record, int table, WStringView name) const;

    ByteBuffer file_bytes_;
    const uint8_t* header_{nullptr};
    std::vector<Picture> pictures_;
    std::vector<Font> fonts_;
    std::vector<WString> strings_;
    int scale_shift_{0};
    std::vector<uint32_t> record_offsets_;  // sorted, every record of the file
};

}  // namespace skin

/*
 * The child count is the u16 at header byte 14; 4-byte child offsets follow the 16-byte header.
 */
#include "framework/skin/file/SkinRecord.h"

#include "framework/skin/file/SkinBytes.h"

namespace skin {

int SkinRecord::child_count() const {
    return record_ == nullptr ? 0 : skin_bytes::u16(record_ + 14);
}

uint32_t SkinRecord::child_offset(int i) const {
    return skin_bytes::u32(record_ + skin_bytes::record_header_size + 4 * i);
}

}  // namespace skin

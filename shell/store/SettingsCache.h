#pragma once

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"
#include "shell/store/IconCache.h"

namespace panemo {

// Which icon of the item store stands for which program or applet key,
// written when the shell ends. In the record encoding (integers 4 bytes,
// little-endian):
//
//     count         the number of keys
//     count times:  key (wide string), index into the icon vector
//
// The icons themselves are not stored: an index names an icon held when the
// file is read, and one outside the icons held is ignored, so a damaged file
// points no key at an icon it does not have.

constexpr const char16_t* kSettingsCachePath = u"%app_path%/settings_cache.db";

// Points the keys the bytes name at the icons held. False at the first
// defect (a short count, key or index); the entries before it stay.
bool read_settings_cache(const ByteBuffer& bytes, IconCache& icons);
// False when the writer did not take every byte.
bool write_settings_cache(ByteWriter& writer, const IconCache& icons);

// Reads the whole file and decodes it; a missing or short file changes
// nothing. False when nothing was decoded whole.
bool load_settings_cache(IconCache& icons, WStringView path = kSettingsCachePath);
// Replaces the file, whole or not at all (0600); a failure is logged and the
// previous file stays. True when the file is written.
bool save_settings_cache(const IconCache& icons, WStringView path = kSettingsCachePath);

}  // namespace panemo

#pragma once

#include <memory>

#include "framework/platform/display/Surface.h"
#include "framework/platform/icons/IconImage.h"
#include "framework/platform/icons/IconTable.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// Icons are drawn as artwork and stored as the system's 16-bit pictures: a
// BMP whose key colour 0xF81F is transparent and every other pixel opaque.
// They are drawn large and scaled to the size asked for when loaded.

// The width and height of a large icon: the device profile's "SM_CXICON",
// 32 when it is 0 (or missing, negative or above 256).
int system_icon_size();
// A small icon is half as large.
int small_icon_size();

// The picture scaled to size x size: each icon pixel averages the picture
// pixels it covers, transparent ones counting in the mask only. Null for an
// empty picture or a size outside 1..256.
std::unique_ptr<platform::IconImage> icon_from_picture(const platform::Surface& picture, int size);

// Loads the picture file at a device path (macros expanded, the name used as
// given) into a new icon of size x size; 0 when it is missing or not a 16-bit
// BMP. The caller destroys the icon (IconTable).
platform::IconHandle load_icon_file(WStringView path, int size);

}  // namespace foundation

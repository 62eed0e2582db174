#pragma once

// Internal to the text renderer: the FreeType headers stay out of the public
// font headers, so modules that only draw text need not know about them.
#include <ft2build.h>
#include FT_FREETYPE_H

namespace foundation {

// The process-wide FreeType instance, made on first use and kept until the
// process ends (a font held in a static, released during exit, still closes
// its face in it). Null when FreeType cannot start. GUI thread only, like
// all text work.
FT_Library freetype_library();

}  // namespace foundation

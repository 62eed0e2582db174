#pragma once

#include <cstdint>
#include <string>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

// What one skin may ask for. Real skins stay far below every limit (a few
// fonts, about ten pictures, some dozens of strings, under ten nodes a
// section); the limits keep a broken or hostile file from costing gigabytes
// or seconds to load. The reader rejects a file over any of them as corrupt, and the
// skin writer and compiler refuse to make one.
struct SkinLimits {
    // Distinct pictures: the format's 8-bit picture index.
    static constexpr uint32_t max_pictures = 256;
    // Distinct font descriptions: each opens a face of its own.
    static constexpr uint32_t max_fonts = 64;
    // Distinct string values.
    static constexpr uint32_t max_strings = 4096;
    // Records in one section's tree, the section's own included: a form
    // builds a node of each.
    static constexpr uint32_t max_section_nodes = 1024;
    // Font sizes in points; at the largest one line takes half the height
    // of a small screen.
    static constexpr int min_font_size = 1;
    static constexpr int max_font_size = 128;

    // Whether the size of a font description, as the reader makes its font,
    // lies in the range. A size that does not parse keeps the default, which
    // does.
    static bool font_size_allowed(WStringView description);
    // What the skin writer and compiler say of a skin over a limit: "more
    // than 64 fonts", and of a size outside the range.
    static std::string more_than(uint32_t limit, const char* what);
    static std::string font_size_problem();
};

}  // namespace skin

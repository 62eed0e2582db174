/*
 * Answers skin limit questions: font size range checks and the wording of over-limit messages,
 * such as more_than(64, "fonts") giving "more than 64 fonts".
 */
#include "framework/skin/file/SkinLimits.h"

#include "framework/foundation/fonts/FontDesc.h"

namespace skin {

bool SkinLimits::font_size_allowed(WStringView description) {
    FontDesc desc(1);
    desc.parse(description);  // fields that do not parse keep their defaults
    return desc.size >= min_font_size && desc.size <= max_font_size;
}

std::string SkinLimits::font_size_problem() {
    return "font size outside " + std::to_string(min_font_size) + " .. " +
           std::to_string(max_font_size);
}

std::string SkinLimits::more_than(uint32_t limit, const char* what) {
    return "more than " + std::to_string(limit) + " " + what;
}

}  // namespace skin

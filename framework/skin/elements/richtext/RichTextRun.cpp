/*
 * Keeps a run's fonts shrunk by the fitting delta, and its text's measures, taken once per font;
 * width_of reads the cached advances. fit_fonts clears the measures and advances taken with the
 * previous fonts.
 */
#include "framework/skin/elements/richtext/RichTextRun.h"

#include <algorithm>

namespace skin {

namespace {

Font smaller_font(const Font& font, int delta) {
    FontDesc desc = font.desc();
    if (delta == 0 || desc.size <= 0) {
        return font;
    }
    // A font of size 0 has no face at all; the fitting never goes that far.
    desc.size = std::max(desc.size - delta, 1);
    return get_font(desc);
}

}  // namespace

void RichTextRun::fit_fonts(int delta) {
    fitted_font = smaller_font(font, delta);
    fitted_pressed_font = smaller_font(pressed_font, delta);
    measured_width = 0;
    measured_height = 0;
    positions.clear();
}

void RichTextRun::measure() {
    if (measured()) {
        return;
    }
    const Size size = fitted_font.measure(text, -1, &positions);
    measured_width = size.width;
    measured_height = size.height;
}

int RichTextRun::width_of(int start, int length) const {
    if (length <= 0) {
        return 0;
    }
    const int last = start + length - 1;
    // Advances are cumulative: positions {5, 9, 14} give width_of(1, 2) = 14 - 5 = 9.
    const int before = start > 0 ? positions[static_cast<size_t>(start - 1)] : 0;
    return positions[static_cast<size_t>(last)] - before;
}

}  // namespace skin

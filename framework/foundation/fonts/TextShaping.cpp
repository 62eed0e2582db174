/*
 * Shapes a slice of code points with HarfBuzz and computes bidirectional embedding levels with
 * FriBidi, each through storage that lives for the whole process. shape_text reuses one HarfBuzz
 * buffer, so the glyphs it returns stay valid only until the next call. bidi_levels and
 * reserve_bidi share one set of FriBidi scratch vectors that keep their capacity between calls.
 * Calling reserve_bidi first lets later level computations run without allocating.
 */
#include "framework/foundation/fonts/TextShaping.h"

#include <fribidi.h>

#include "framework/foundation/fonts/FontRep.h"

namespace foundation {

namespace {

// Made on first use and never destroyed. Each call clears its contents, so the infos and positions
// a ShapedRun points to are overwritten by the next shaping.
hb_buffer_t* shaping_buffer() {
    static hb_buffer_t* buffer = hb_buffer_create();
    return buffer;
}

struct BidiScratch {
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
};

BidiScratch& bidi_scratch() {
    // Never freed, so the vectors keep whatever capacity reserve_bidi or earlier texts gave them.
    static auto* scratch = new BidiScratch;
    return *scratch;
}

// The blanks a line may end in: space, tab and the ideographic space U+3000.
bool is_line_end_space(char32_t point) {
    return point == u' ' || point == u'\t' || point == 0x3000;
}

}  // namespace

ShapedRun shape_text(FontRep& font, const std::vector<char32_t>& points, size_t first,
                     size_t length, bool right_to_left, uint32_t script) {
    hb_font_t* shaping = font.shaping_font();
    if (!shaping) {
        return {};
    }
    hb_buffer_t* buffer = shaping_buffer();
    hb_buffer_clear_contents(buffer);
    static_assert(sizeof(char32_t) == sizeof(uint32_t));
    // The whole vector goes in as context, and only the slice from first with the given length
    // becomes glyphs, so neighbours still affect how the slice's letters join.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(points.data()),
                        static_cast<int>(points.size()), static_cast<unsigned>(first),
                        static_cast<int>(length));
    hb_buffer_set_direction(buffer, right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, static_cast<hb_script_t>(script));
    hb_buffer_set_language(buffer, hb_language_get_default());
    unsigned flags = HB_BUFFER_FLAG_DEFAULT;
    // A flag is set only where the slice reaches the real start or end of the text; a slice inside
    // the text has neighbours on that side, given as context.
    if (first == 0) {
        flags |= HB_BUFFER_FLAG_BOT;
    }
    if (first + length == points.size()) {
        flags |= HB_BUFFER_FLAG_EOT;
    }
    hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
    hb_shape(shaping, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    // The glyph count was already read with the infos; the positions array has the same length.
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    return {infos, positions, count};
}

void reserve_bidi(size_t points) {
    BidiScratch& scratch = bidi_scratch();
    scratch.types.reserve(points);
    scratch.brackets.reserve(points);
    scratch.levels.reserve(points);
}

void bidi_levels(const std::vector<char32_t>& points, std::vector<uint8_t>& levels,
                 TextDirection base) {
    const auto count = static_cast<FriBidiStrIndex>(points.size());
    // Prefilled with the paragraph level (0 left to right, 1 right to left), so an empty text or a
    // failed FriBidi call leaves every point at that level.
    levels.assign(points.size(), base == TextDirection::right_to_left ? 1 : 0);
    if (count == 0) {
        return;
    }
    BidiScratch& scratch = bidi_scratch();
    scratch.types.resize(points.size());
    scratch.brackets.resize(points.size());
    scratch.levels.resize(points.size());
    const auto* text = reinterpret_cast<const FriBidiChar*>(points.data());
    fribidi_get_bidi_types(text, count, scratch.types.data());
    // Bracket types are derived from the bidi types, so those must be filled first.
    fribidi_get_bracket_types(text, count, scratch.types.data(), scratch.brackets.data());
    FriBidiParType direction =
        base == TextDirection::right_to_left ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    // The _ex call returns 0 when it fails; the levels then keep their prefilled paragraph level.
    if (fribidi_get_par_embedding_levels_ex(scratch.types.data(), scratch.brackets.data(), count,
                                            &direction, scratch.levels.data()) == 0) {
        return;
    }
    for (size_t k = 0; k < points.size(); ++k) {
        levels[k] = static_cast<uint8_t>(scratch.levels[k]);
    }
    const uint8_t base_level = base == TextDirection::right_to_left ? 1 : 0;
    // Walks back from the last point while it is a line-end blank. For example, "abc  " in a
    // right-to-left paragraph gets both trailing spaces reset to level 1.
    for (size_t k = points.size(); k-- > 0 && is_line_end_space(points[k]);) {
        levels[k] = base_level;
    }
}

}  // namespace foundation

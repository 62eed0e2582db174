#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// FreeType's face record, declared in the global namespace as FreeType does.
struct FT_FaceRec_;

namespace foundation {

// One glyph of a face at one size: its advance and, once drawn, its
// antialiased coverage.
struct Glyph {
    uint32_t index{0};  // the face's glyph; 0 is its missing-glyph box
    int advance{0};     // pixels the pen moves on
    int left{0};        // first coverage column, from the pen position
    int top{0};         // first coverage row, above the baseline
    int width{0};
    int rows{0};
    std::vector<uint8_t> coverage;  // width x rows, row by row; 0 none .. 255 full
    // A colour glyph's own RGB565 pixels, one per coverage value; empty for
    // a glyph drawn in the text's colour.
    std::vector<uint16_t> colour;
    bool loaded{false};
    bool rendered{false};
};

// How glyphs are shaped beyond what the file gives: bold made by thickening
// the outline, italic by slanting it.
struct GlyphStyle {
    bool embolden{false};
    bool slant{false};
    long embolden_strength{0};  // 26.6 pixels the outline grows by
    // A face of colour bitmaps (emoji) at a size of its own: its glyphs are
    // loaded in colour and scaled by this factor to the text's size.
    bool colour{false};
    double scale{1.0};
};

// The glyphs of one sized face. Text is measured and drawn all the time, so a
// glyph is loaded once and its bitmap rendered once. Latin-1 glyphs have a
// table of their own that is always kept; the others share a map that is
// emptied when it reaches kMaxOtherGlyphs, so memory stays bounded whatever
// text comes along.
class GlyphCache {
public:
    static constexpr size_t kMaxOtherGlyphs = 1024;

    // Without a face every glyph is empty with advance 0.
    GlyphCache(FT_FaceRec_* face, GlyphStyle style);

    int advance(char32_t code_point);
    // The glyph with its coverage. The reference is valid until the next call.
    const Glyph& rendered(char32_t code_point);
    // Whether the face has a glyph of its own for the code point (not the
    // missing-glyph box).
    bool has_glyph(char32_t code_point) const;
    // The same, answered from the cache once the code point was met.
    bool has_cached(char32_t code_point) { return known(code_point).index != 0; }
    // The glyph as far as it is known without rendering it (its index and
    // advance), loaded on first use.
    const Glyph& known(char32_t code_point) {
        Glyph& glyph = slot(code_point);
        if (!glyph.loaded) {
            load(code_point, glyph, false);
        }
        return glyph;
    }

    // The same by the face's glyph index, as shaping gives glyphs. These
    // share the bound of the code points beyond Latin-1.
    int glyph_advance(uint32_t index);
    const Glyph& rendered_glyph(uint32_t index);

    // Forgets every glyph (they are loaded again when next needed).
    void clear();

    size_t other_glyphs() const { return others_.size(); }

private:
    // Latin-1 from the array at once, others from the map.
    Glyph& slot(char32_t code_point) {
        return code_point < latin_.size() ? latin_[code_point] : other_slot(code_point);
    }
    Glyph& other_slot(char32_t code_point);
    Glyph& index_slot(uint32_t index);
    void load(char32_t code_point, Glyph& glyph, bool render);
    void load_index(Glyph& glyph, bool render);
    void copy_bitmap(Glyph& glyph) const;
    void copy_colour_bitmap(Glyph& glyph) const;

    FT_FaceRec_* face_{nullptr};
    GlyphStyle style_;
    std::array<Glyph, 256> latin_{};
    std::unordered_map<char32_t, Glyph> others_;
    std::unordered_map<uint32_t, Glyph> by_index_;
};

}  // namespace foundation

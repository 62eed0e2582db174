#pragma once

#include "framework/foundation/fonts/FontDesc.h"
#include "framework/foundation/fonts/GlyphCache.h"

#include <memory>

// FreeType's face record, declared in the global namespace as FreeType does.
struct FT_FaceRec_;
// HarfBuzz's font, declared as HarfBuzz does.
struct hb_font_t;

namespace foundation {

struct FaceSource;
class FallbackFaces;

// The pixel height that size x scale asks for, with the phone's own rounding:
// a table up to 19 and n x 96 / 72 from 20 on (20 gives -26, 24 gives -32).
// The result is negative, which asks for the em height (the character height
// without internal leading), as a negative height does on the phone.
// size x scale is bounded to +-1024 (an em of 1365 pixels), so that no
// description overflows or asks for glyphs larger than any screen.
int font_pixel_height(int size, int scale);

// A font made from a description: an opened, sized FreeType face, its
// metrics and its glyphs. One exists per cache entry and lives until no Font
// uses it and release_unused_fonts drops it; use it through a Font.
//
// Metrics follow the phone's rules for a negative (character) height h:
// the em square is |h| pixels; ascent and descent are the face's Windows
// ascent and descent (OS/2 usWinAscent and usWinDescent, else the horizontal
// header's) at that scale, each rounded to whole pixels; height = ascent +
// descent, the cell a line of text takes, which is larger than |h|; internal
// leading = height - |h|, the room accents take above the em. For a positive
// height the cell is given instead and the em follows from it.
class FontRep {
public:
    // The empty representation: no face; measures 0 x 0 and draws nothing.
    FontRep();
    // Size 0 gives no face either. A face that cannot be opened is logged and
    // replaced by the fallback face, so the font still measures and draws.
    explicit FontRep(const FontDesc& desc);
    // The same with the font file chosen by the caller instead of resolved
    // from the face name.
    FontRep(const FontDesc& desc, const FaceSource& source);
    ~FontRep();
    FontRep(const FontRep&) = delete;
    FontRep& operator=(const FontRep&) = delete;

    const FontDesc& desc() const { return desc_; }
    bool has_face() const { return face_ != nullptr; }
    // The requested height (font_pixel_height), 0 without a face.
    int pixel_height() const { return pixel_height_; }
    int height() const { return height_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int internal_leading() const { return internal_leading_; }
    // The underline's first row, counted down from the baseline, and its
    // thickness.
    int underline_offset() const { return underline_offset_; }
    int underline_thickness() const { return underline_thickness_; }

    GlyphCache& glyphs() { return glyphs_; }

    // The font that draws a character this face lacks: of the installed
    // faces, the first in fontconfig's order for this description that has
    // it, at the same size and style. Null when no installed face has it
    // (the character is then drawn as this face's missing-glyph box). The
    // choice is kept per character, so a text met again asks fontconfig
    // nothing.
    FontRep* fallback_for(char32_t code_point);

    // HarfBuzz's view of the sized face, for shaping; made on first use.
    // Null without a face.
    hb_font_t* shaping_font();
    // The pixels synthetic bold adds to every advance (0 without it).
    int embolden_advance() const;
    // What a colour face's glyphs are scaled by to the size asked for; 1
    // for every other face.
    double bitmap_scale() const { return bitmap_scale_; }

private:
    FontRep(const FontDesc& desc, const FaceSource* source);
    bool open(const FaceSource& source);
    void size_face();
    void size_bitmap_face(double em);
    void measure_underline(double em, double units);

    FontDesc desc_;
    FT_FaceRec_* face_{nullptr};
    GlyphCache glyphs_{nullptr, GlyphStyle{}};
    std::unique_ptr<FallbackFaces> fallbacks_;
    hb_font_t* shaping_font_{nullptr};
    bool embolden_{false};
    bool slant_{false};
    long embolden_strength_{0};  // 26.6
    double bitmap_scale_{1.0};
    int pixel_height_{0};
    int height_{0};
    int ascent_{0};
    int descent_{0};
    int internal_leading_{0};
    int underline_offset_{0};
    int underline_thickness_{0};
};

}  // namespace foundation

#include "framework/foundation/fonts/GlyphCache.h"

#include "framework/foundation/fonts/FreeTypeLibrary.h"

#include FT_OUTLINE_H

namespace foundation {

namespace {

// The slant of a synthesised italic: x moves by about 0.21 of y, the usual
// oblique angle of about 12 degrees.
constexpr FT_Matrix kSlant = {0x10000, 0x0366A, 0, 0x10000};

int round_26_6(long value) {
    return static_cast<int>((value + 32) >> 6);
}

}  // namespace

GlyphCache::GlyphCache(FT_FaceRec_* face, GlyphStyle style) : face_(face), style_(style) {}

int GlyphCache::advance(char32_t code_point) {
    Glyph& glyph = slot(code_point);
    if (!glyph.loaded) {
        load(code_point, glyph, false);
    }
    return glyph.advance;
}

const Glyph& GlyphCache::rendered(char32_t code_point) {
    Glyph& glyph = slot(code_point);
    if (!glyph.rendered) {
        load(code_point, glyph, true);
    }
    return glyph;
}

const Glyph& GlyphCache::known(char32_t code_point) {
    Glyph& glyph = slot(code_point);
    if (!glyph.loaded) {
        load(code_point, glyph, false);
    }
    return glyph;
}

int GlyphCache::glyph_advance(uint32_t index) {
    Glyph& glyph = index_slot(index);
    if (!glyph.loaded) {
        glyph.index = index;
        load_index(glyph, false);
    }
    return glyph.advance;
}

const Glyph& GlyphCache::rendered_glyph(uint32_t index) {
    Glyph& glyph = index_slot(index);
    if (!glyph.rendered) {
        glyph.index = index;
        load_index(glyph, true);
    }
    return glyph;
}

bool GlyphCache::has_glyph(char32_t code_point) const {
    return face_ && FT_Get_Char_Index(face_, code_point) != 0;
}

void GlyphCache::clear() {
    latin_ = {};
    others_.clear();
    by_index_.clear();
}

Glyph& GlyphCache::slot(char32_t code_point) {
    if (code_point < latin_.size()) {
        return latin_[code_point];
    }
    if (others_.size() >= kMaxOtherGlyphs && others_.find(code_point) == others_.end()) {
        others_.clear();
    }
    return others_[code_point];
}

Glyph& GlyphCache::index_slot(uint32_t index) {
    if (by_index_.size() >= kMaxOtherGlyphs && by_index_.find(index) == by_index_.end()) {
        by_index_.clear();
    }
    return by_index_[index];
}

void GlyphCache::load(char32_t code_point, Glyph& glyph, bool render) {
    glyph.index = face_ ? FT_Get_Char_Index(face_, code_point) : 0;
    load_index(glyph, render);
}

void GlyphCache::load_index(Glyph& glyph, bool render) {
    glyph.loaded = true;
    glyph.rendered = render;
    if (!face_) {
        return;
    }
    // Light hinting fits heights to the pixel grid but keeps the shapes; the
    // file's bitmaps are skipped, as they are not antialiased.
    FT_Int32 flags = FT_LOAD_TARGET_LIGHT;
    if (FT_IS_SCALABLE(face_)) {
        flags |= FT_LOAD_NO_BITMAP;
    }
    if (FT_Load_Glyph(face_, glyph.index, flags) != 0) {
        return;
    }
    FT_GlyphSlot loaded = face_->glyph;
    glyph.advance = round_26_6(loaded->advance.x);
    if (loaded->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (style_.slant) {
            FT_Outline_Transform(&loaded->outline, &kSlant);
        }
        if (style_.embolden) {
            FT_Outline_Embolden(&loaded->outline, style_.embolden_strength);
            glyph.advance += round_26_6(style_.embolden_strength);
        }
    }
    if (render && FT_Render_Glyph(loaded, FT_RENDER_MODE_NORMAL) == 0) {
        copy_bitmap(glyph);
    }
}

void GlyphCache::copy_bitmap(Glyph& glyph) const {
    const FT_GlyphSlot loaded = face_->glyph;
    const FT_Bitmap& bitmap = loaded->bitmap;
    const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    if (!gray && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return;
    }
    glyph.left = loaded->bitmap_left;
    glyph.top = loaded->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int y = 0; y < glyph.rows; ++y) {
        // A negative pitch stores the rows bottom up.
        const int source_row = bitmap.pitch < 0 ? glyph.rows - 1 - y : y;
        const unsigned char* in = bitmap.buffer + static_cast<ptrdiff_t>(source_row) * pitch;
        uint8_t* out = glyph.coverage.data() + static_cast<size_t>(y) * glyph.width;
        for (int x = 0; x < glyph.width; ++x) {
            out[x] = gray ? in[x] : ((in[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0);
        }
    }
}

}  // namespace foundation

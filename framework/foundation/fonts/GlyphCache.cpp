/*
 * Loads, sizes and rasterises the glyphs of one FreeType face on demand, keeping them in three
 * stores: a 256-entry array for Latin-1 code points, a map for other code points and a map keyed
 * by glyph index for shaped text. Each lookup finds its entry through slot or index_slot, then
 * calls load or load_index only when the glyph is not yet loaded or rendered; load first turns the
 * code point into a glyph index. load_index applies the style to the face's one shared glyph slot.
 * When rendering, copy_bitmap copies that slot's bitmap into the Glyph before the next load reuses
 * the slot.
 */
#include "framework/foundation/fonts/GlyphCache.h"

#include "framework/foundation/fonts/FreeTypeLibrary.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/foundation/pixel_ops/Rgb565.h"

namespace foundation {

namespace {

// The slant of a synthesised italic: x moves by about 0.21 of y, the usual
// oblique angle of about 12 degrees.
constexpr FT_Matrix kSlant = {0x10000, 0x0366A, 0, 0x10000};

// Rounds 26.6 fixed point to whole pixels, halves upward: 96 (1.5 px) gives (96 + 32) >> 6 = 2.
int round_26_6(long value) {
    return static_cast<int>((value + 32) >> 6);
}

}  // namespace

GlyphCache::GlyphCache(FT_FaceRec_* face, GlyphStyle style) : face_(face), style_(style) {}

int GlyphCache::advance(char32_t code_point) {
    Glyph& glyph = slot(code_point);
    // A rendered glyph is also loaded, as load_index sets both flags, so no glyph is loaded twice
    // for its advance.
    if (!glyph.loaded) {
        load(code_point, glyph, false);
    }
    return glyph.advance;
}

const Glyph& GlyphCache::rendered(char32_t code_point) {
    Glyph& glyph = slot(code_point);
    // A glyph loaded only for its advance is loaded again with rendering; its advance comes out
    // the same.
    if (!glyph.rendered) {
        load(code_point, glyph, true);
    }
    return glyph;
}

int GlyphCache::glyph_advance(uint32_t index) {
    Glyph& glyph = index_slot(index);
    if (!glyph.loaded) {
        // load_index loads by glyph.index, and a new map entry starts at 0, so the index must be
        // stored first.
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

Glyph& GlyphCache::other_slot(char32_t code_point) {
    // The map is emptied only when a new key would be added, so looking up a code point already
    // stored never clears it.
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
    // Both flags are set before the face check and before loading can fail, so a failed glyph is
    // not tried again: it keeps advance 0 and no coverage.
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
    if (style_.colour) {
        flags |= FT_LOAD_COLOR;
    }
    if (FT_Load_Glyph(face_, glyph.index, flags) != 0) {
        return;
    }
    FT_GlyphSlot loaded = face_->glyph;
    // The colour scale applies before rounding: an advance of 2048 (32 px) at scale 0.5 gives
    // 1024, which rounds to 16 px. Other faces have a scale of 1.
    glyph.advance = round_26_6(std::lround(static_cast<double>(loaded->advance.x) * style_.scale));
    // Slanting and emboldening work on outlines only; a bitmap glyph keeps its shape and its
    // advance.
    if (loaded->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (style_.slant) {
            FT_Outline_Transform(&loaded->outline, &kSlant);
        }
        if (style_.embolden) {
            FT_Outline_Embolden(&loaded->outline, style_.embolden_strength);
            // The advance grows by the strength as well: 64 (one pixel) adds 1.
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
    if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
        copy_colour_bitmap(glyph);
        return;
    }
    const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    // Any other pixel mode leaves width and rows at 0, so the glyph draws nothing.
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
            // Mono rows pack eight pixels per byte, high bit first: x = 10 reads bit 5 of byte 1.
            out[x] = gray ? in[x] : ((in[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0);
        }
    }
}

// A colour bitmap (premultiplied BGRA) scaled to the text's size: each
// pixel averages the source pixels it covers, so a large emoji shrinks
// without losing its thin parts.
void GlyphCache::copy_colour_bitmap(Glyph& glyph) const {
    const FT_GlyphSlot loaded = face_->glyph;
    const FT_Bitmap& bitmap = loaded->bitmap;
    const double scale = style_.scale;
    const int source_width = static_cast<int>(bitmap.width);
    const int source_rows = static_cast<int>(bitmap.rows);
    // Rounded, with at least one pixel: a source 136 wide at scale 0.125 gives 17.
    glyph.width = std::max(1, static_cast<int>(std::lround(source_width * scale)));
    glyph.rows = std::max(1, static_cast<int>(std::lround(source_rows * scale)));
    glyph.left = static_cast<int>(std::lround(loaded->bitmap_left * scale));
    glyph.top = static_cast<int>(std::lround(loaded->bitmap_top * scale));
    const size_t size = static_cast<size_t>(glyph.width) * glyph.rows;
    glyph.coverage.assign(size, 0);
    glyph.colour.assign(size, 0);
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    // Maps a target pixel to the source pixels [target / scale, (target + 1) / scale), at least
    // one and clamped to limit: at scale 0.125, target 2 covers 16 to 24; at scale 2, target 3
    // covers 1 to 2.
    const auto span = [scale](int target, int limit) {
        const int first = std::min(limit - 1, static_cast<int>(target / scale));
        const int end =
            std::min(limit, std::max(first + 1, static_cast<int>((target + 1) / scale)));
        return std::pair<int, int>{first, end};
    };
    for (int y = 0; y < glyph.rows; ++y) {
        const auto [row_first, row_end] = span(y, source_rows);
        for (int x = 0; x < glyph.width; ++x) {
            const auto [column_first, column_end] = span(x, source_width);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = row_first; sy < row_end; ++sy) {
                const unsigned char* in = bitmap.buffer + static_cast<ptrdiff_t>(sy) * pitch;
                for (int sx = column_first; sx < column_end; ++sx) {
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += in[sx * 4 + c];
                    }
                }
            }
            // Each span holds at least one source pixel, so count is never 0.
            const uint32_t count =
                static_cast<uint32_t>((row_end - row_first) * (column_end - column_first));
            const uint32_t alpha = sum[3] / count;
            const size_t i = static_cast<size_t>(y) * glyph.width + x;
            glyph.coverage[i] = static_cast<uint8_t>(alpha);
            if (alpha > 0) {
                // Premultiplied: the colour itself is the sum over the alpha.
                const auto channel = [&](int c) {
                    // Undoes premultiplication: a red sum of 200 over an alpha sum of 400 gives
                    // 127. The bytes are in BGRA order, so channel 2 is red and channel 0 is blue.
                    return static_cast<int>(std::min(255u, sum[c] * 255 / sum[3]));
                };
                glyph.colour[i] = rgb565(channel(2), channel(1), channel(0));
            }
        }
    }
}

}  // namespace foundation

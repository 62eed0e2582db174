#include "framework/foundation/fonts/FontRep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <hb-ft.h>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/fonts/FaceResolver.h"
#include "framework/foundation/fonts/FallbackFaces.h"
#include "framework/foundation/fonts/FreeTypeLibrary.h"
#include "framework/foundation/scheduler/Stopwatch.h"

#include FT_TRUETYPE_TABLES_H

namespace foundation {

namespace {

// Pixel heights of n = 0 .. 19 (size x scale), negated.
constexpr int kSmallHeights[] = {0,  1,  3,  4,  6,  7,  8,  10, 11, 12,
                                 14, 15, 16, 18, 19, 20, 21, 23, 24, 25};

// The largest size x scale a font is made at; larger ones, and their
// negatives, are made at this one. Its em of 1365 pixels is twice the height
// of the tallest screen.
constexpr int64_t kMaxScaledSize = 1024;

// The em used when the height comes out 0 (size x scale = 0 with a non-zero
// size, a zero scale): a small but readable size.
constexpr double kDefaultEm = 12.0;

// The face's ascent and descent in font units, as the phone's renderer
// takes them: the Windows values of the OS/2 table when present.
void vertical_extent(FT_Face face, double& ascent, double& descent) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else {
        ascent = face->ascender;
        descent = -face->descender;
    }
    if (ascent + descent <= 0) {
        ascent = face->units_per_EM;
        descent = 0;
    }
}

int round_px(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

int font_pixel_height(int size, int scale) {
    // Worked out in 64 bits, where any int x int fits, then bounded, so that
    // a description from anywhere neither overflows nor asks for glyphs of
    // gigabytes.
    const int64_t n = std::clamp<int64_t>(int64_t{size} * scale, -kMaxScaledSize, kMaxScaledSize);
    if (n >= 0 && n < static_cast<int64_t>(std::size(kSmallHeights))) {
        return -kSmallHeights[n];
    }
    return static_cast<int>(n * -96 / 72);
}

FontRep::FontRep() : desc_(WString(), 0, 1) {}

FontRep::FontRep(const FontDesc& desc) : FontRep(desc, nullptr) {}

FontRep::FontRep(const FontDesc& desc, const FaceSource& source) : FontRep(desc, &source) {}

FontRep::FontRep(const FontDesc& desc, const FaceSource* given) : desc_(desc) {
    if (desc.size == 0) {
        return;
    }
    const Stopwatch stopwatch;
    pixel_height_ = font_pixel_height(desc.size, desc.scale);
    FaceSource source;
    if (given) {
        source = *given;
    }
    if (!(given || resolve_face(desc, source)) || !open(source)) {
        log_stream() << "ERROR: FontRep::FontRep() Failed to create font\n";
        if (fallback_face(desc.bold, desc.italic, source)) {
            open(source);
        }
    }
    log_stream() << "Creating font: {" << desc.face << "} elapsed=" << stopwatch.elapsed() << "\n";
    if (!face_) {
        log_stream() << "GetTextMetrics failed: {" << desc.face << "}\n";
        return;
    }
    size_face();
}

FontRep::~FontRep() {
    // The fallbacks and HarfBuzz's font hold faces of the same library:
    // they go first.
    fallbacks_.reset();
    if (shaping_font_) {
        hb_font_destroy(shaping_font_);
    }
    if (face_) {
        FT_Done_Face(face_);
    }
}

bool FontRep::open(const FaceSource& source) {
    FT_Library library = freetype_library();
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, source.path.c_str(), source.index, &face) != 0) {
        return false;
    }
    face_ = face;
    embolden_ = source.embolden;
    slant_ = source.slant;
    return true;
}

FontRep* FontRep::fallback_for(char32_t code_point) {
    if (!face_) {
        return nullptr;
    }
    if (!fallbacks_) {
        fallbacks_ = std::make_unique<FallbackFaces>(desc_);
    }
    return fallbacks_->font_for(code_point);
}

hb_font_t* FontRep::shaping_font() {
    if (!shaping_font_ && face_) {
        shaping_font_ = hb_ft_font_create_referenced(face_);
        // Advances as the glyph cache loads them, so that shaped and plain
        // text measure alike.
        int flags = FT_LOAD_TARGET_LIGHT;
        if (FT_IS_SCALABLE(face_)) {
            flags |= FT_LOAD_NO_BITMAP;
        }
        hb_ft_font_set_load_flags(shaping_font_, flags);
    }
    return shaping_font_;
}

int FontRep::embolden_advance() const {
    return embolden_ ? static_cast<int>((embolden_strength_ + 32) >> 6) : 0;
}

void FontRep::size_face() {
    if (!FT_IS_SCALABLE(face_)) {
        size_bitmap_face(pixel_height_ == 0 ? kDefaultEm : std::abs(pixel_height_));
        return;
    }
    double ascent_units = 0;
    double descent_units = 0;
    vertical_extent(face_, ascent_units, descent_units);
    const double units = face_->units_per_EM;
    double em = kDefaultEm;
    if (pixel_height_ < 0) {
        em = -pixel_height_;
    } else if (pixel_height_ > 0) {
        em = pixel_height_ * units / (ascent_units + descent_units);
    }
    FT_Set_Char_Size(face_, 0, std::lround(em * 64), 72, 72);
    ascent_ = round_px(ascent_units * em / units);
    descent_ = pixel_height_ > 0 ? pixel_height_ - ascent_ : round_px(descent_units * em / units);
    height_ = ascent_ + descent_;
    internal_leading_ = height_ - round_px(em);
    measure_underline(em, units);
    // Synthetic bold widens stems by a 24th of the em, at least one pixel, as
    // the phone's renderer widens them by a pixel.
    embolden_strength_ = std::max(64L, std::lround(em * 64 / 24));
    glyphs_ = GlyphCache(face_, GlyphStyle{embolden_, slant_, embolden_strength_});
}

void FontRep::size_bitmap_face(double em) {
    int best = 0;
    for (int i = 1; i < face_->num_fixed_sizes; ++i) {
        const double distance = std::abs(face_->available_sizes[i].height - em);
        if (distance < std::abs(face_->available_sizes[best].height - em)) {
            best = i;
        }
    }
    if (face_->num_fixed_sizes > 0) {
        FT_Select_Size(face_, best);
    }
    const FT_Size_Metrics& metrics = face_->size->metrics;
    // A colour face (emoji) has its bitmaps at one or a few large sizes:
    // its glyphs are scaled to the em asked for.
    const bool colour = FT_HAS_COLOR(face_) && metrics.y_ppem > 0;
    bitmap_scale_ = colour ? em / metrics.y_ppem : 1.0;
    ascent_ = round_px(metrics.ascender * bitmap_scale_ / 64);
    descent_ = round_px(-metrics.descender * bitmap_scale_ / 64);
    height_ = ascent_ + descent_;
    internal_leading_ =
        std::max(0, height_ - round_px(static_cast<double>(metrics.y_ppem) * bitmap_scale_));
    underline_thickness_ = 1;
    underline_offset_ = std::min(1, std::max(0, descent_ - 1));
    embolden_strength_ = 64;
    glyphs_ =
        GlyphCache(face_, GlyphStyle{embolden_, slant_, embolden_strength_, colour, bitmap_scale_});
}

void FontRep::measure_underline(double em, double units) {
    // The post table places the centre of the line below the baseline; faces
    // without one get a line of an em / 14 one pixel below the baseline.
    if (face_->underline_thickness > 0) {
        underline_thickness_ = std::max(1, round_px(face_->underline_thickness * em / units));
        const double centre = -face_->underline_position * em / units;
        underline_offset_ = std::max(0, round_px(centre - underline_thickness_ / 2.0));
    } else {
        underline_thickness_ = std::max(1, round_px(em / 14));
        underline_offset_ = 1;
    }
    // The line stays inside the cell, where the text rectangle is.
    if (underline_offset_ + underline_thickness_ > descent_) {
        underline_offset_ = std::max(0, descent_ - underline_thickness_);
    }
}

}  // namespace foundation

#include "framework/foundation/fonts/Font.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "framework/foundation/core/Mutex.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/fonts/CodePoints.h"
#include "framework/foundation/fonts/FontRep.h"
#include "framework/foundation/fonts/PlainText.h"
#include "framework/foundation/fonts/TextLine.h"
#include "framework/foundation/fonts/TextPainter.h"
#include "framework/foundation/fonts/TextScratch.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/Raster.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

namespace {

// The cached fonts, one per description. An entry whose count is 1 is held
// by the cache alone.
struct FontCache {
    Mutex mutex;
    std::vector<SharedPtr<FontRep>> reps;
};

// Lives until the process ends (never destroyed, so that no font outlives
// the FreeType instance its face belongs to).
FontCache& font_cache() {
    static auto* cache = new FontCache;
    return *cache;
}

// Never destroyed either.
const SharedPtr<FontRep>& empty_rep() {
    static const auto* rep = new SharedPtr<FontRep>(std::make_shared<FontRep>());
    return *rep;
}

// Whether any pixel of the rectangle lies inside the canvas's clip and
// surface; lines scrolled out of view cost nothing.
bool reaches_clip(const Canvas& canvas, Point position, Size size) {
    if (size.width < 1 || size.height < 1) {
        return false;
    }
    const Size surface = canvas.surface_size();
    const int64_t left = std::max({canvas.clip_left(), 0, position.x});
    const int64_t top = std::max({canvas.clip_top(), 0, position.y});
    const int64_t right =
        std::min<int64_t>({canvas.clip_right(), surface.width, int64_t{position.x} + size.width});
    const int64_t bottom = std::min<int64_t>(
        {canvas.clip_bottom(), surface.height, int64_t{position.y} + size.height});
    return left < right && top < bottom;
}

}  // namespace

Font::Font() : rep_(empty_rep()) {}

Font::Font(SharedPtr<FontRep> rep) : rep_(std::move(rep)) {}

const FontDesc& Font::desc() const {
    return rep_->desc();
}

int Font::draw_text(const Canvas& canvas, uint32_t colour, WStringView text, Point position,
                    Size size, HAlign halign, VAlign valign, TextEllipsis ellipsis,
                    TextDirection direction) const {
    platform::Surface* target = canvas.surface();
    if (text.empty() || !target || !reaches_clip(canvas, position, size)) {
        return 0;
    }
    platform::Surface* scratch = text_scratch_surface(size);
    if (!scratch) {
        return 0;
    }
    // The text is rendered over a copy of what it covers, then copied back
    // so that only the pixels it changed are written. Only the requested
    // rectangle goes back: the rest of a larger scratch surface holds what
    // earlier texts left there.
    const Canvas scratch_canvas(scratch);
    blit(scratch_canvas, Point{}, *target, position, size, CopyOp());
    TextPainter(*rep_, colour).paint(*scratch, size, text, halign, valign, ellipsis, direction);
    blit(canvas, position, *scratch, Point{}, size, ChangeFlagCopyOp());
    return 0;
}

Size Font::measure(WStringView text, int /*max_width*/, std::vector<int>* extents) const {
    if (extents && !text.empty()) {
        extents->resize(text.size());
    }
    GlyphCache& glyphs = rep_->glyphs();
    int width = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t first = i;
        const char32_t code_point = next_code_point(text, i);
        const int advance = plain_advance(glyphs, code_point);
        if (advance < 0) {
            return measure_laid_out(text, extents);
        }
        width += advance;
        if (extents) {
            for (size_t unit = first; unit < i; ++unit) {
                (*extents)[unit] = width;
            }
        }
    }
    return {width, rep_->height()};
}

Size Font::measure_laid_out(WStringView text, std::vector<int>* extents) const {
    TextLine& line = scratch_text_line();
    line.lay_out(*rep_, text);
    if (extents) {
        std::copy(line.extents().begin(), line.extents().end(), extents->begin());
    }
    return {line.width(), rep_->height()};
}

bool Font::is_plain(WStringView text) const {
    GlyphCache& glyphs = rep_->glyphs();
    for (size_t i = 0; i < text.size();) {
        if (!is_plain_character(glyphs, next_code_point(text, i))) {
            return false;
        }
    }
    return true;
}

int Font::ink_overhang(WStringView text) const {
    int pen = 0;
    int ink_right = 0;
    const auto reach = [&](const Glyph& glyph, int x) {
        if (glyph.width > 0) {
            ink_right = std::max(ink_right, x + glyph.left + glyph.width);
        }
    };
    if (is_plain(text)) {
        GlyphCache& glyphs = rep_->glyphs();
        for (size_t i = 0; i < text.size();) {
            // The glyph's reference lasts until the next call: read it at once.
            const Glyph& glyph = glyphs.rendered(next_code_point(text, i));
            reach(glyph, pen);
            pen += glyph.advance;
        }
    } else {
        TextLine& line = scratch_text_line();
        line.lay_out(*rep_, text);
        for (const LineGlyph& placed : line.glyphs()) {
            reach(rendered_glyph(placed), placed.x);
        }
        pen = line.width();
    }
    return std::max(0, ink_right - pen);
}

void Font::prepare_glyphs(WStringView text) const {
    GlyphCache& glyphs = rep_->glyphs();
    if (is_plain(text)) {
        for (size_t i = 0; i < text.size();) {
            glyphs.rendered(next_code_point(text, i));
        }
        return;
    }
    // Laid out as drawn, so that every face and glyph the line takes is
    // ready: its fallback faces, its shaped glyphs.
    TextLine& line = scratch_text_line();
    line.lay_out(*rep_, text);
    for (const LineGlyph& placed : line.glyphs()) {
        rendered_glyph(placed);
    }
}

Font get_font(const FontDesc& desc) {
    FontCache& cache = font_cache();
    const MutexUnlocker lock(cache.mutex);
    for (const SharedPtr<FontRep>& rep : cache.reps) {
        if (rep->desc() == desc) {
            return Font(rep);
        }
    }
    cache.reps.push_back(std::make_shared<FontRep>(desc));
    return Font(cache.reps.back());
}

void release_unused_fonts() {
    FontCache& cache = font_cache();
    std::vector<SharedPtr<FontRep>> unused;
    {
        const MutexUnlocker lock(cache.mutex);
        // A Font is made only from a Font or from the cache under the lock,
        // so a count of 1 cannot grow while it is being read.
        const auto kept = std::stable_partition(
            cache.reps.begin(), cache.reps.end(),
            [](const SharedPtr<FontRep>& rep) { return rep.use_count() > 1; });
        unused.assign(std::make_move_iterator(kept), std::make_move_iterator(cache.reps.end()));
        cache.reps.erase(kept, cache.reps.end());
    }
    // Faces are closed and glyphs freed here, outside the lock.
}

size_t font_cache_size() {
    FontCache& cache = font_cache();
    const MutexUnlocker lock(cache.mutex);
    return cache.reps.size();
}

}  // namespace foundation

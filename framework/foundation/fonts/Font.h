#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/foundation/core/Point.h"
#include "framework/foundation/core/SharedPtr.h"
#include "framework/foundation/core/Size.h"
#include "framework/foundation/fonts/FontDesc.h"
#include "framework/foundation/fonts/TextAlign.h"
#include "framework/platform/text/WString.h"

namespace foundation {

class Canvas;
class FontRep;

// A counted handle to a cached font. Copies share the representation; the
// cache keeps a copy until release_unused_fonts finds it the only one.
// Only the GUI thread draws and measures text.
class Font {
public:
    // The process-wide empty font: no face; draws nothing, measures 0 x 0.
    Font();

    const FontDesc& desc() const;
    // The shared representation: metrics and glyphs. Like the handle's
    // copies, it is shared, so a const handle still reaches all of it.
    FontRep& rep() const { return *rep_; }

    // Draws one line of text in the rectangle (position, size) of the canvas,
    // within its clip. colour is 0x00BBGGRR (red in the low byte), as the
    // phone passes colours; it is drawn as RGB565. The glyphs are
    // antialiased and blended onto what is already there; the pixels the text
    // changed are written with the solid bit 0x0020 set, so that text drawn
    // into a keyed picture is never taken for transparent, and no other pixel
    // is written. The line is aligned as a single line is, and with
    // TextEllipsis::end shortened with an ellipsis when too long. Always 0.
    // A line read right to left (TextDirection::right_to_left) orders its
    // runs from the right, and is aligned as any other.
    int draw_text(const Canvas& canvas, uint32_t colour, WStringView text, Point position,
                  Size size, HAlign halign, VAlign valign, TextEllipsis ellipsis,
                  TextDirection direction = TextDirection::left_to_right) const;

    // (width of the text, height of the font). Text in the face's own
    // scripts is placed glyph by glyph by the advances alone, without pair
    // kerning, as on the phone: the width of a prefix is then the extent of
    // its last unit, which word wrapping relies on. Other text is measured
    // from the line as drawn (TextLine: characters from fallback faces,
    // shaped runs, right-to-left runs). With extents, the vector is resized
    // to the text's length (unless the text is empty) and unit i gets the
    // width of the clusters up to and including its own, in typing order:
    // all units of a cluster (a surrogate pair, a base with its marks) get
    // the cluster's. Every extent is filled, so max_width (or -1 for none)
    // does not change the result: it is kept for callers that state their
    // limit.
    Size measure(WStringView text, int max_width, std::vector<int>* extents) const;

    // How many pixels the ink of the text, drawn on one line, reaches right of
    // its measured width: a slanted (italic) last glyph leans past its
    // advance. 0 when the ink ends within the width, and for an empty text
    // or font.
    int ink_overhang(WStringView text) const;

    // Renders the glyphs of the text that are not rendered yet, so that
    // drawing it later, in a frame, finds them all in the cache. The cache's
    // own bound holds: beyond Latin-1 only so many glyphs stay.
    void prepare_glyphs(WStringView text) const;

    // The same representation: fonts from equal descriptions are equal.
    friend bool operator==(const Font& a, const Font& b) { return a.rep_ == b.rep_; }

private:
    friend Font get_font(const FontDesc& desc);
    // A text with a character that is not plain (see PlainText.h) is
    // measured from its laid-out line.
    Size measure_laid_out(WStringView text, std::vector<int>* extents) const;
    bool is_plain(WStringView text) const;
    explicit Font(SharedPtr<FontRep> rep);

    SharedPtr<FontRep> rep_;
};

// The font for a description from the process-wide cache, made on the first
// request. The cache is a short list searched in order; descriptions that
// differ in anything, the face's case included, are different entries.
Font get_font(const FontDesc& desc);

// Drops the cached fonts that no Font uses any more, with their faces and
// glyphs; called when a skin is released, so that its fonts go with it while
// those still in use stay. Until then a font no one holds stays cached, so
// that fonts made for a moment (a size tried while fitting text) are not
// opened again on every use.
void release_unused_fonts();

// The number of fonts in the cache.
size_t font_cache_size();

}  // namespace foundation

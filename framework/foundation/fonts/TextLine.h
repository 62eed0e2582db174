#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/foundation/fonts/TextAlign.h"
#include "framework/platform/text/WString.h"

namespace foundation {

class FontRep;
struct Glyph;

// One glyph of a laid-out line, left to right as drawn.
struct LineGlyph {
    FontRep* font{nullptr};  // the sized face it is drawn from
    uint32_t id{0};          // a glyph index when shaped, else the code point
    bool shaped{false};
    int x{0};     // the glyph's origin, from the line's left edge
    int rise{0};  // how far above the baseline shaping moved it
};

// A line of text as it is drawn: each character from the font's own face
// or, where that lacks it, from an installed face that has it; the runs of
// scripts that need it shaped; and the runs ordered by the bidirectional
// algorithm on a left-to-right line, so that right-to-left words read right
// to left with the numbers and Latin words inside them in their own order.
// Measuring, wrapping, the ellipsis and the caret all read this one layout,
// so what is measured is what is drawn.
//
// Clusters (a surrogate pair, a base with its marks, a ligature, an emoji
// sequence) are never parted: every unit of one has the same extent, and
// only a cluster's first unit starts one.
//
// The storage is kept from line to line, so laying out a line allocates
// nothing once lines of its length have been laid out. GUI thread only.
class TextLine {
public:
    void lay_out(FontRep& font, WStringView text,
                 TextDirection base = TextDirection::left_to_right);
    // Room for lines of that many units, so that laying one out allocates
    // nothing.
    void reserve(size_t units);

    int width() const { return width_; }
    const std::vector<LineGlyph>& glyphs() const { return glyphs_; }
    // In typing order: unit i gets the width of every cluster up to and
    // including its own (Font::measure's partial extents).
    const std::vector<int>& extents() const { return extents_; }
    // Whether a cluster starts at unit i; the end of the text is a start.
    bool starts_cluster(size_t unit) const;
    // The extent of the units before `unit` (0 at the start).
    int extent_before(size_t unit) const { return unit == 0 ? 0 : extents_[unit - 1]; }

    // How many units from the start make the longest run of whole clusters
    // no wider than max_width (0 when not even the first fits).
    size_t fitting_units(int max_width) const;

    // Where the caret stands between units index - 1 and index: at the far
    // edge of the character typed before it (its right edge when that runs
    // left to right, its left edge when right to left); at the start, the
    // near edge of the first character.
    int caret_x(size_t index) const;
    // The caret position nearest to x on the line.
    size_t index_at(int x) const;
    // Where the cluster that holds the unit is drawn: from its left edge up
    // to its right edge.
    struct Span {
        int left{0};
        int right{0};
    };
    Span cluster_span(size_t unit) const;
    // Whether the cluster that holds the unit runs right to left.
    bool right_to_left(size_t unit) const;

private:
    struct Run {
        size_t first{0};  // code points first .. end - 1
        size_t end{0};
        uint8_t level{0};
        uint32_t script{0};
        size_t first_glyph{0};
        size_t end_glyph{0};
    };
    // A glyph while the line is made: advance and cluster before placing.
    struct Shaped {
        FontRep* font;
        uint32_t id;
        bool shaped;
        int advance;
        int offset;
        int rise;
        uint32_t cluster;  // the code point its cluster starts at
    };

    void read_code_points(WStringView text);
    void choose_fonts(FontRep& font);
    void join_neutrals(FontRep& font);
    void make_runs();
    void shape_runs();
    void shape_run(Run& run);
    void place_plain_run(Run& run);
    void measure_clusters();
    void place_glyphs();
    bool right_to_left_at(size_t point) const;
    // The code point that starts the cluster holding the unit.
    size_t cluster_of(size_t unit) const;

    size_t units_{0};
    int width_{0};
    bool any_right_to_left_{false};
    std::vector<char32_t> points_;
    std::vector<uint32_t> unit_of_;  // the first unit of each code point
    std::vector<FontRep*> fonts_;
    std::vector<uint8_t> kinds_;
    std::vector<uint8_t> levels_;
    std::vector<Run> runs_;
    std::vector<size_t> visual_;  // run indices, left to right
    std::vector<Shaped> shaped_;
    std::vector<int> cluster_advance_;  // per code point, at a cluster's start
    std::vector<int> cluster_left_;     // per code point, at a cluster's start
    std::vector<uint8_t> cluster_start_;
    std::vector<int> extents_;
    std::vector<LineGlyph> glyphs_;
};

// The glyph with its coverage, from the face it is drawn from. The
// reference is valid until that face's next glyph call.
const Glyph& rendered_glyph(const LineGlyph& placed);

// The process-wide line every text call lays out in. GUI thread only.
TextLine& scratch_text_line();

}  // namespace foundation

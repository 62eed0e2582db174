#include "framework/foundation/fonts/TextLine.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <hb.h>

#include "framework/foundation/fonts/CharKind.h"
#include "framework/foundation/fonts/CodePoints.h"
#include "framework/foundation/fonts/FontRep.h"
#include "framework/foundation/fonts/TextShaping.h"

namespace foundation {

namespace {

bool is_control(char32_t code_point) {
    return code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
}

// Characters with no ink of their own that shaping hides: they stay with the
// face of what they join, whether that face has them or not.
bool is_default_ignorable(char32_t code_point) {
    return (code_point >= 0x200B && code_point <= 0x200F) ||
           (code_point >= 0xFE00 && code_point <= 0xFE0F) ||
           (code_point >= 0xE0000 && code_point <= 0xE0FFF);
}

bool is_blank_or_punctuation(hb_unicode_funcs_t* unicode, char32_t code_point) {
    switch (hb_unicode_general_category(unicode, code_point)) {
        case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_CONNECT_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_DASH_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_CLOSE_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_FINAL_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_INITIAL_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_OPEN_PUNCTUATION:
            return true;
        default:
            return false;
    }
}

// A script that stands for no script: its characters take their
// neighbours'.
bool is_neutral_script(uint32_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
           script == HB_SCRIPT_UNKNOWN;
}

}  // namespace

const Glyph& rendered_glyph(const LineGlyph& placed) {
    GlyphCache& glyphs = placed.font->glyphs();
    return placed.shaped ? glyphs.rendered_glyph(placed.id) : glyphs.rendered(placed.id);
}

// Room for a message of several parts: a line of a text drawn while a list
// moves then never grows the storage in a frame.
constexpr size_t kScratchUnits = 1024;

TextLine& scratch_text_line() {
    static auto* line = [] {
        auto* made = new TextLine;
        made->reserve(kScratchUnits);
        return made;
    }();
    return *line;
}

void TextLine::reserve(size_t units) {
    points_.reserve(units);
    unit_of_.reserve(units);
    fonts_.reserve(units);
    kinds_.reserve(units);
    levels_.reserve(units);
    runs_.reserve(units / 4);
    visual_.reserve(units / 4);
    shaped_.reserve(units);
    cluster_advance_.reserve(units);
    cluster_left_.reserve(units);
    cluster_start_.reserve(units);
    extents_.reserve(units);
    glyphs_.reserve(units);
    reserve_bidi(units);
}

void TextLine::lay_out(FontRep& font, WStringView text, TextDirection base) {
    units_ = text.size();
    width_ = 0;
    runs_.clear();
    shaped_.clear();
    glyphs_.clear();
    extents_.clear();
    read_code_points(text);
    choose_fonts(font);
    levels_.assign(points_.size(), 0);
    if (any_right_to_left_ || base == TextDirection::right_to_left) {
        bidi_levels(points_, levels_, base);
    }
    make_runs();
    shape_runs();
    measure_clusters();
    place_glyphs();
}

void TextLine::read_code_points(WStringView text) {
    points_.clear();
    unit_of_.clear();
    kinds_.clear();
    any_right_to_left_ = false;
    for (size_t i = 0; i < text.size();) {
        unit_of_.push_back(static_cast<uint32_t>(i));
        const char32_t point = next_code_point(text, i);
        const CharKind kind = char_kind(point);
        any_right_to_left_ = any_right_to_left_ || kind == CharKind::right_to_left;
        points_.push_back(point);
        kinds_.push_back(static_cast<uint8_t>(kind));
    }
}

// Each character from the face when it has it; else from the first
// installed face that has it. Marks and joiners come from their base's
// face; where that lacks a mark, the whole cluster moves to a face that has
// both, so that the mark is placed on its base.
void TextLine::choose_fonts(FontRep& font) {
    fonts_.assign(points_.size(), &font);
    GlyphCache& own = font.glyphs();
    size_t base = 0;
    for (size_t k = 0; k < points_.size(); ++k) {
        const char32_t point = points_[k];
        const bool extends = k > 0 && extends_cluster(point);
        if (!extends) {
            base = k;
        }
        if (is_control(point) || own.has_cached(point)) {
            continue;
        }
        if (extends && (is_default_ignorable(point) || fonts_[k - 1]->glyphs().has_cached(point))) {
            fonts_[k] = fonts_[k - 1];
            continue;
        }
        FontRep* fallback = font.fallback_for(point);
        if (!fallback) {
            continue;
        }
        fonts_[k] = fallback;
        if (extends && fallback->glyphs().has_cached(points_[base])) {
            std::fill(fonts_.begin() + static_cast<std::ptrdiff_t>(base),
                      fonts_.begin() + static_cast<std::ptrdiff_t>(k), fallback);
        }
    }
    join_neutrals(font);
}

// A blank or a mark of punctuation between two characters of one fallback
// face comes from that face too, when it has it: a sentence of Hebrew words
// is then one run, shaped once, not a run a word and a run a blank.
void TextLine::join_neutrals(FontRep& font) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    for (size_t k = 1; k + 1 < points_.size(); ++k) {
        FontRep* around = fonts_[k - 1];
        if (fonts_[k] != &font || around == &font) {
            continue;
        }
        size_t end = k;
        while (end < points_.size() && fonts_[end] == &font &&
               is_blank_or_punctuation(unicode, points_[end]) &&
               around->glyphs().has_cached(points_[end])) {
            ++end;
        }
        if (end < points_.size() && end > k && fonts_[end] == around) {
            std::fill(fonts_.begin() + static_cast<std::ptrdiff_t>(k),
                      fonts_.begin() + static_cast<std::ptrdiff_t>(end), around);
        }
        k = std::max(k, end);
    }
}

// Runs of one face, one embedding level and one script.
void TextLine::make_runs() {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    uint32_t script = HB_SCRIPT_COMMON;
    for (size_t k = 0; k < points_.size(); ++k) {
        const uint32_t own = hb_unicode_script(unicode, points_[k]);
        const bool new_script = !is_neutral_script(own) && own != script;
        if (!is_neutral_script(own)) {
            script = own;
        }
        Run* last = runs_.empty() ? nullptr : &runs_.back();
        if (last && last->level == levels_[k] && fonts_[last->first] == fonts_[k] &&
            !(new_script && !is_neutral_script(last->script))) {
            last->end = k + 1;
            if (is_neutral_script(last->script)) {
                last->script = script;
            }
            continue;
        }
        runs_.push_back(Run{k, k + 1, levels_[k], script, 0, 0});
    }
}

void TextLine::shape_runs() {
    for (Run& run : runs_) {
        run.first_glyph = shaped_.size();
        bool plain = (run.level & 1) == 0;
        for (size_t k = run.first; plain && k < run.end; ++k) {
            plain = kinds_[k] == static_cast<uint8_t>(CharKind::simple);
        }
        if (plain) {
            place_plain_run(run);
        } else {
            shape_run(run);
        }
        run.end_glyph = shaped_.size();
    }
}

// Text that needs no shaping is drawn as it always was: a glyph a
// character, by its advance.
void TextLine::place_plain_run(Run& run) {
    FontRep* font = fonts_[run.first];
    for (size_t k = run.first; k < run.end; ++k) {
        const int advance = font->glyphs().advance(points_[k]);
        shaped_.push_back(Shaped{font, points_[k], false, advance, 0, 0, static_cast<uint32_t>(k)});
    }
}

void TextLine::shape_run(Run& run) {
    FontRep* font = fonts_[run.first];
    ShapedRun shaped = shape_text(*font, points_, run.first, run.end - run.first,
                                  (run.level & 1) != 0, run.script);
    const int bold = font->embolden_advance();
    const double scale = font->bitmap_scale();
    const auto pixels = [scale](hb_position_t value) {
        return scale == 1.0 ? round_pixels(value)
                            : round_pixels(static_cast<hb_position_t>(std::lround(value * scale)));
    };
    for (size_t g = 0; g < shaped.count; ++g) {
        const hb_glyph_info_t& info = shaped.infos[g];
        const hb_glyph_position_t& position = shaped.positions[g];
        const int advance = pixels(position.x_advance);
        shaped_.push_back(Shaped{font, info.codepoint, true, advance + (advance != 0 ? bold : 0),
                                 pixels(position.x_offset), pixels(position.y_offset),
                                 info.cluster});
    }
}

// Each cluster's advance, and the extents in typing order.
void TextLine::measure_clusters() {
    const size_t count = points_.size();
    cluster_advance_.assign(count, 0);
    cluster_start_.assign(count, 0);
    if (count > 0) {
        cluster_start_[0] = 1;
    }
    for (const Shaped& glyph : shaped_) {
        if (glyph.cluster < count) {
            cluster_start_[glyph.cluster] = 1;
        }
    }
    // A mark from another face than its base's is still in its base's
    // cluster.
    for (size_t k = 1; k < count; ++k) {
        if (extends_cluster(points_[k])) {
            cluster_start_[k] = 0;
        }
    }
    for (Shaped& glyph : shaped_) {
        uint32_t cluster = std::min<uint32_t>(glyph.cluster, static_cast<uint32_t>(count - 1));
        while (cluster > 0 && !cluster_start_[cluster]) {
            --cluster;
        }
        glyph.cluster = cluster;
        cluster_advance_[cluster] += glyph.advance;
    }
    extents_.resize(units_);
    int total = 0;
    for (size_t k = 0; k < count;) {
        size_t end = k + 1;
        while (end < count && !cluster_start_[end]) {
            ++end;
        }
        total += cluster_advance_[k];
        const size_t last_unit = end < count ? unit_of_[end] : units_;
        std::fill(extents_.begin() + unit_of_[k],
                  extents_.begin() + static_cast<std::ptrdiff_t>(last_unit), total);
        k = end;
    }
}

// The runs left to right, by the bidirectional algorithm's reordering of
// levels: from the highest level down to the lowest odd one, every stretch
// of runs at that level or above is reversed.
void TextLine::place_glyphs() {
    visual_.resize(runs_.size());
    uint8_t highest = 0;
    uint8_t lowest_odd = UINT8_MAX;
    for (size_t r = 0; r < runs_.size(); ++r) {
        visual_[r] = r;
        highest = std::max(highest, runs_[r].level);
        if (runs_[r].level & 1) {
            lowest_odd = std::min(lowest_odd, runs_[r].level);
        }
    }
    for (int level = highest; level >= lowest_odd && level > 0; --level) {
        for (size_t r = 0; r < visual_.size();) {
            if (runs_[visual_[r]].level < level) {
                ++r;
                continue;
            }
            size_t end = r;
            while (end < visual_.size() && runs_[visual_[end]].level >= level) {
                ++end;
            }
            std::reverse(visual_.begin() + static_cast<std::ptrdiff_t>(r),
                         visual_.begin() + static_cast<std::ptrdiff_t>(end));
            r = end;
        }
    }
    cluster_left_.assign(points_.size(), INT_MAX);
    int pen = 0;
    for (const size_t r : visual_) {
        for (size_t g = runs_[r].first_glyph; g < runs_[r].end_glyph; ++g) {
            const Shaped& glyph = shaped_[g];
            glyphs_.push_back(
                LineGlyph{glyph.font, glyph.id, glyph.shaped, pen + glyph.offset, glyph.rise});
            if (glyph.cluster < cluster_left_.size()) {
                cluster_left_[glyph.cluster] = std::min(cluster_left_[glyph.cluster], pen);
            }
            pen += glyph.advance;
        }
    }
    width_ = pen;
}

bool TextLine::starts_cluster(size_t unit) const {
    if (unit >= units_) {
        return true;
    }
    const auto found = std::lower_bound(unit_of_.begin(), unit_of_.end(), unit);
    if (found == unit_of_.end() || *found != unit) {
        return false;  // the second unit of a surrogate pair
    }
    return cluster_start_[static_cast<size_t>(found - unit_of_.begin())] != 0;
}

size_t TextLine::fitting_units(int max_width) const {
    size_t kept = 0;
    for (size_t unit = 1; unit <= units_; ++unit) {
        if (!starts_cluster(unit)) {
            continue;
        }
        if (extent_before(unit) > max_width) {
            break;
        }
        kept = unit;
    }
    return kept;
}

bool TextLine::right_to_left_at(size_t point) const {
    return point < levels_.size() && (levels_[point] & 1) != 0;
}

size_t TextLine::cluster_of(size_t unit) const {
    size_t point = static_cast<size_t>(std::upper_bound(unit_of_.begin(), unit_of_.end(), unit) -
                                       unit_of_.begin() - 1);
    while (point > 0 && !cluster_start_[point]) {
        --point;
    }
    return point;
}

TextLine::Span TextLine::cluster_span(size_t unit) const {
    if (points_.empty()) {
        return {};
    }
    const size_t point = cluster_of(std::min(unit, units_ - 1));
    const int left = cluster_left_[point] == INT_MAX ? 0 : cluster_left_[point];
    return {left, left + cluster_advance_[point]};
}

int TextLine::caret_x(size_t index) const {
    if (points_.empty()) {
        return 0;
    }
    // The cluster of the character before the caret, or at the start the
    // first one.
    const bool at_start = index == 0;
    const size_t point = cluster_of(at_start ? 0 : std::min(index, units_) - 1);
    const Span span = cluster_span(unit_of_[point]);
    const bool backwards = right_to_left_at(point);
    return at_start == backwards ? span.right : span.left;
}

bool TextLine::right_to_left(size_t unit) const {
    return !points_.empty() && right_to_left_at(cluster_of(std::min(unit, units_ - 1)));
}

size_t TextLine::index_at(int x) const {
    size_t best = 0;
    int best_distance = INT_MAX;
    for (size_t index = 0; index <= units_; ++index) {
        if (!starts_cluster(index)) {
            continue;
        }
        const int distance = std::abs(caret_x(index) - x);
        if (distance < best_distance) {
            best = index;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace foundation

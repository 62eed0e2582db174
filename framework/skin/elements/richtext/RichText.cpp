/*
 * Lays out a rich text element: runs of text and child elements are broken into lines, each piece
 * of text becoming a child Text fragment, and the lines are then measured and placed across and
 * down. The children are kept in line order: a running counter is the child index where the next
 * piece goes, each line records the range of children it holds and its width, and order_ maps
 * those positions to the reading order of right-to-left text. layout_x breaks the lines, and
 * layout_y measures their heights, shrinks the fonts when fitting is on, and places the children
 * vertically. With kept fragments, clear parks runs and their detached nodes in spare_runs_,
 * append_text and reuse_child_run take them back, and room_ with even_out_room reserves the lists
 * so that laying out again need not allocate.
 */
#include "framework/skin/elements/richtext/RichText.h"

#include <algorithm>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/ClipScope.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/WordWrap.h"
#include "framework/skin/elements/richtext/RichTextFragment.h"
#include "framework/skin/file/Properties.h"

namespace skin {

RichText::RichText()
    : RichText(program_profile().rich_text_keeps_fragments ? RichTextFragments::kept
                                                           : RichTextFragments::remade) {}

RichText::RichText(RichTextFragments fragments)
    : font_(Text::default_font()), reuse_fragments_(fragments == RichTextFragments::kept) {}

void RichText::load(Properties& properties, SkinRecord record) {
    // Loading again after the children went (a skin reload) starts afresh;
    // the runs would otherwise name nodes that are gone.
    if (children.empty()) {
        runs_.clear();
        lines_.clear();
        spare_runs_.clear();
        spare_count_ = 0;
        room_ = RichTextRoom();
    }
    Node::load(properties, record);
    grow_ = properties.get_int(record, Keys::grow, 0) != 0;
    wrap_ = properties.get_int(record, Keys::wrap, 0) != 0;
    ellipsis_ = properties.get_int(record, Keys::ellipsis, 0) != 0;
    font_ = properties.get_font(record, Keys::font, Text::default_font());
    colour_ = properties.get_color(record, Keys::color, Color{0, 0, 0, 255});
    // The default is set before parsing, so the field holds CENTER unless the parsed string names
    // another alignment; the same holds for valign below.
    halign_ = HorizontalAlignment::CENTER;
    parse_horizontal_alignment(properties.get_string(record, Keys::halign, WString()), halign_);
    valign_ = VerticalAlignment::VCENTER;
    parse_vertical_alignment(properties.get_string(record, Keys::valign, WString()), valign_);
    const WString key = properties.get_string(record, Keys::text, WString());
    if (!key.empty()) {
        // The translated text becomes a run in the element's font for both the normal and the
        // pressed state, with no listener, so it is no link.
        append_text(properties.translate(key), font_, font_, colour_, nullptr);
    }
    // Only read when fragments are remade: fitting_enabled also demands that, so with kept
    // fragments the key has no effect.
    if (!reuse_fragments_) {
        fit_height_ = properties.get_int(record, Keys::fit_height, -1);
    }
}

// The run goes in before insert_child, so run_position_for still sees the child count from before
// this child arrived.
void RichText::add_child(std::unique_ptr<Node> child, int index, Properties&, SkinRecord,
                         const WString&) {
    auto run = std::make_unique<RichTextRun>();
    run->kind = RichTextRun::element_run;
    run->nodes.push_back(child.get());
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(run_position_for(index)),
                 std::move(run));
    insert_child(std::move(child), index);
}

// Walks the runs summing their node counts until child_index is reached. Example: runs holding 2,
// 1 and 3 nodes and child_index 3 give seen 0, then 2, then 3 at the third run, so position 2; an
// index at or past the child count appends.
size_t RichText::run_position_for(int child_index) const {
    if (child_index >= static_cast<int>(children.size())) {
        return runs_.size();
    }
    int seen = 0;
    for (size_t r = 0; r < runs_.size(); ++r) {
        if (seen >= child_index) {
            return r;
        }
        seen += static_cast<int>(runs_[r]->nodes.size());
    }
    return runs_.size();
}

// The run is appended last and its element becomes the last child, matching the order break_lines
// walks.
void RichText::add_child_run(std::unique_ptr<Node> element, int key) {
    auto run = std::make_unique<RichTextRun>();
    run->kind = RichTextRun::inline_run;
    run->reuse_key = key;
    run->nodes.push_back(element.get());
    runs_.push_back(std::move(run));
    insert_child(std::move(element), static_cast<int>(children.size()));
    if (reuse_fragments_) {
        // The new node must be counted in the reserved list sizes, or a later layout could
        // allocate.
        even_out_room(false);
    }
    invalidate_layout();
}

// A negative key is the default of add_child_run and never matches, so unkeyed elements are not
// reused.
Node* RichText::reuse_child_run(int key) {
    if (key < 0) {
        return nullptr;
    }
    // Only the first spare_count_ records hold runs; searching from the last one finds the most
    // recently kept run first.
    for (size_t i = spare_count_; i-- > 0;) {
        const RichTextRun& run = *spare_runs_[i].run;
        if (run.kind == RichTextRun::inline_run && run.reuse_key == key && run.nodes.size() == 1) {
            runs_.push_back(take_spare(i));
            invalidate_layout();
            // take_spare has made the run's single node the last child again, so this is the node
            // now shown.
            return runs_.back()->nodes.front();
        }
    }
    return nullptr;
}

void RichText::remove_child(Node* child, int index) {
    // A node deleted by someone else leaves its run; an element run is
    // nothing without its node.
    for (size_t r = 0; r < runs_.size(); ++r) {
        std::vector<Node*>& nodes = runs_[r]->nodes;
        const auto found = std::find(nodes.begin(), nodes.end(), child);
        if (found == nodes.end()) {
            continue;
        }
        nodes.erase(found);
        // An empty text run stays, since its text can make fragments again at the next layout;
        // element and inline runs go with their only node. Only the first run holding the child is
        // changed.
        if (runs_[r]->kind != RichTextRun::text_run && nodes.empty()) {
            runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(r));
        }
        break;
    }
    Node::remove_child(child, index);
}

void RichText::on_child_visibility_changed() {
    // Visibility changes line widths and heights, since invisible children take no room.
    invalidate_layout();
}

void RichText::set_text_by_id(const WString& wanted, const WString& text) {
    if (wanted == id) {
        set_text(text);
    }
    // Runs after the element's own check, so a child with the same id is offered the text too.
    Node::set_text_by_id(wanted, text);
}

void RichText::append_text(WStringView text, const Font& font, const Font& pressed_font,
                           Color colour, RichTextListener* listener) {
    // A kept run of the same fonts, whose fragments are of the kind this
    // run needs (links have their own), shows the new text in them.
    std::unique_ptr<RichTextRun> run;
    // Searches from the last held spare record backward; a match is taken out of the spares at
    // once.
    for (size_t i = spare_count_; i-- > 0;) {
        const RichTextRun& spare = *spare_runs_[i].run;
        if (spare.kind == RichTextRun::text_run && spare.font == font &&
            spare.pressed_font == pressed_font &&
            (spare.listener != nullptr) == (listener != nullptr)) {
            run = take_spare(i);
            break;
        }
    }
    // Remembered before run is filled: only a newly made run changes the room the element needs.
    const bool made = !run;
    if (made) {
        run = std::make_unique<RichTextRun>();
        run->kind = RichTextRun::text_run;
    }
    run->text.assign(text.data(), text.size());
    if (!wrap_) {
        // Without wrap segments_of gives the whole run as one segment, so line feeds are turned
        // into blanks rather than breaking anything.
        std::replace(run->text.begin(), run->text.end(), u'\n', u' ');
    }
    run->right_to_left = RichTextOrder::reads_right_to_left(run->text);
    run->font = font;
    run->pressed_font = pressed_font;
    run->colour = colour;
    run->listener = listener;
    // A new run gets the shrink of the current layout, so it matches the runs already laid out.
    run->fit_fonts(size_delta_);
    runs_.push_back(std::move(run));
    if (made && reuse_fragments_) {
        room_.fit(*runs_.back());
        // A reused spare is already counted in the room; a new run first records its needs, then
        // the lists are reserved for it.
        even_out_room(false);
    }
    invalidate_layout();
}

void RichText::clear() {
    // Walks backward so that erasing a run does not shift the indices still to visit; element runs
    // from the skin stay.
    for (size_t r = runs_.size(); r-- > 0;) {
        if (runs_[r]->kind == RichTextRun::element_run) {
            continue;
        }
        if (reuse_fragments_) {
            keep_spare(std::move(runs_[r]));
        } else {
            // Removes every node of the run (keep 0), including an inline element's node.
            destroy_fragments(*runs_[r], 0);
        }
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(r));
    }
    lines_.clear();
    invalidate_layout();
}

void RichText::set_text(const WString& text) {
    clear();
    append_text(text, font_, font_, colour_, nullptr);
}

void RichText::draw_content(const Canvas& canvas, Point origin) {
    // With wrap and ellipsis only whole lines that fit are shown; otherwise the full height.
    const int shown = wrap_ && ellipsis_ ? whole_lines_height(lines_, height) : height;
    {
        Canvas clipped = canvas;
        ClipScope scope(clipped, origin, Size{width, shown});
        Node::draw_content(clipped, origin);
    }
    // Some line was cut off, so the ellipsis is drawn at the bottom, outside the clipped canvas.
    if (shown < height) {
        draw_bottom_ellipsis(canvas, font_, colour_, origin, Size{width, height},
                             static_cast<HAlign>(halign_));
    }
}

void RichText::layout_x() {
    // With kept fragments nothing is refitted later, so the whole horizontal layout can happen
    // here.
    if (reuse_fragments_) {
        break_lines_reusing();
        measure_lines();
        place_horizontally();
        return;
    }
    // Fonts go back to their own size (delta 0); fitting in layout_y may break again smaller, so
    // horizontal placement waits for layout_y.
    break_lines(0);
}

void RichText::layout_y() {
    int total = measure_lines();
    if (fitting_enabled()) {
        // Fitting breaks the lines again and returns the height of the last lines measured.
        total = fit_content(total);
    }
    if (!reuse_fragments_) {
        place_horizontally();
    }
    place_vertically(total);
}

void RichText::measure_width(Range& range) {
    // The design size is a floor; grow only ever widens the range.
    range.preferred = std::max(range.preferred, design_size.x);
    range.minimum = std::max(range.minimum, design_size.x);
    if (!grow_) {
        return;
    }
    // The content as if on one line.
    int sum = 0;
    // Text runs count their one-line measured width; an element run counts its first node's
    // preferred width with borders, and only when visible.
    for (auto& run : runs_) {
        if (run->kind == RichTextRun::text_run) {
            run->measure();
            sum += run->measured_width;
        } else if (!run->nodes.empty() && run->nodes.front()->visible) {
            Node& node = *run->nodes.front();
            sum += node.width_range().preferred + node.border_min.x + node.border_max.x;
        }
    }
    range.preferred = std::max(range.preferred, sum);
    range.minimum = std::max(range.minimum, sum);
}

void RichText::measure_height(Range& range) {
    range.preferred = std::max(range.preferred, design_size.y);
    range.minimum = std::max(range.minimum, design_size.y);
    if (!grow_) {
        return;
    }
    // With grow the height is at least the lines' total height, from the last breaking.
    const int total = measure_lines();
    range.preferred = std::max(range.preferred, total);
    range.minimum = std::max(range.minimum, total);
}

void RichText::break_lines(int delta) {
    lines_.clear();
    order_.start(runs_);
    // Fonts are refitted only when the requested shrink differs from the current one.
    const bool refit = delta != size_delta_;
    int counter = 0;
    for (auto& owned : runs_) {
        RichTextRun& run = *owned;
        if (run.kind != RichTextRun::text_run) {
            add_element_to_line(run, counter);
            continue;
        }
        if (refit) {
            run.fit_fonts(delta);
        }
        run.measure();
        const std::vector<LineRange>& segments = segments_of(run);
        // Every fragment of the run is destroyed and made again from the new segments.
        destroy_fragments(run, 0);
        for (size_t s = 0; s < segments.size(); ++s) {
            // The first segment continues the current line, since word_wrap was given that line's
            // used width as its indent; every later segment, or a first line, starts a new one.
            if (s > 0 || lines_.empty()) {
                start_line(counter);
            }
            for (const LineRange& word : words_of(run, segments[s])) {
                std::unique_ptr<Text> fragment = make_fragment(run, word);
                const int fragment_width = fragment->design_size.x;
                Text& placed = *fragment;
                run.nodes.push_back(fragment.get());
                // The fragment becomes the child at counter, so the children stand in line order.
                insert_fragment(std::move(fragment), counter++);
                order_.add_fragment(run, word);
                placed.set_direction(order_.last_direction());
                // counter is already past the fragment, so the line's end points after it.
                extend_line(counter, fragment_width);
            }
        }
    }
    order_.finish(lines_);
    size_delta_ = delta;
}

void RichText::break_lines_reusing() {
    lines_.clear();
    order_.start(runs_);
    int counter = 0;
    bool grew = false;
    for (auto& owned : runs_) {
        RichTextRun& run = *owned;
        if (run.kind != RichTextRun::text_run) {
            add_element_to_line(run, counter);
            continue;
        }
        run.measure();
        const std::vector<LineRange>& segments = segments_of(run);
        // used counts the fragments filled this layout; longest is the longest piece in code
        // units, for the room record.
        size_t used = 0;
        int32_t longest = 0;
        for (size_t s = 0; s < segments.size(); ++s) {
            if (s > 0 || lines_.empty()) {
                start_line(counter);
            }
            for (const LineRange& word : words_of(run, segments[s])) {
                // An existing fragment is moved into line position and updated in place, before
                // spare fragments or a new one are tried.
                if (used < run.nodes.size()) {
                    auto& fragment = static_cast<Text&>(*run.nodes[used]);
                    move_child_to(&fragment, counter);
                    update_fragment(fragment, run, word);
                } else if (!run.spare_fragments.empty()) {
                    std::unique_ptr<Text> fragment(
                        static_cast<Text*>(run.spare_fragments.back().release()));
                    run.spare_fragments.pop_back();
                    update_fragment(*fragment, run, word);
                    run.nodes.push_back(fragment.get());
                    insert_fragment(std::move(fragment), counter);
                } else {
                    std::unique_ptr<Text> fragment = make_fragment(run, word);
                    run.nodes.push_back(fragment.get());
                    insert_fragment(std::move(fragment), counter);
                }
                ++used;
                ++counter;
                order_.add_fragment(run, word);
                static_cast<Text&>(*run.nodes[used - 1]).set_direction(order_.last_direction());
                longest = std::max(longest, word.length);
                // The width is taken from the run's own measure, not from the fragment's design
                // size.
                extend_line(counter, run.width_of(word.start, word.length));
            }
        }
        // note reports that this run needed more room than recorded, so the lists are reserved
        // again after breaking.
        grew = room_.note(run, used, static_cast<size_t>(longest)) || grew;
        // Kept for a longer text, not destroyed: rows are filled again.
        while (run.nodes.size() > used) {
            Node* node = run.nodes.back();
            run.nodes.pop_back();
            // A node that is no longer a child is not kept.
            if (std::unique_ptr<Node> detached = detach_child(node)) {
                run.spare_fragments.push_back(std::move(detached));
            }
        }
    }
    order_.finish(lines_);
    if (grew) {
        even_out_room(true);
    }
}

void RichText::even_out_room(bool fit) {
    size_t owned = 0;
    size_t kept = spare_count_;
    for (const auto& run : runs_) {
        // owned adds up the room every run may hold; kept counts the non-element runs clear could
        // park, next to those already parked.
        owned += room_.hold(*run, fit);
        kept += run->kind != RichTextRun::element_run ? 1 : 0;
    }
    // A record for every run clear may keep.
    spare_runs_.resize(std::max(spare_runs_.size(), kept));
    for (SpareRun& spare : spare_runs_) {
        // Every record, used or not, gets node capacity for the largest fragment count recorded.
        spare.nodes.reserve(room_.fragments());
        owned += spare.run ? room_.hold(*spare.run, fit) : 0;
    }
    // Any content the nodes it has can show lists no more than all of them.
    RichTextRoom::reserve(owned, children);
    // One more than the owned nodes: each child can begin a line, plus the line started before any
    // is added.
    RichTextRoom::reserve(owned + 1, lines_, segments_, words_);
    order_.reserve(owned + 1);
}

void RichText::add_element_to_line(RichTextRun& run, int& counter) {
    if (run.nodes.empty()) {
        return;
    }
    Node& node = *run.nodes.front();
    // The node keeps its place in child order whether or not it is visible.
    move_child_to(&node, counter);
    order_.add_element(run);
    // An invisible element takes its child index but adds no width and starts no line.
    if (!node.visible) {
        ++counter;
        return;
    }
    const int element_width = node.width_range().preferred + node.border_min.x + node.border_max.x;
    if (lines_.empty() || (wrap_ && lines_.back().width + element_width > width)) {
        start_line(counter);
    }
    ++counter;
    extend_line(counter, element_width);
}

void RichText::start_line(int counter) {
    // The line starts and ends at counter and is empty until extend_line grows it.
    lines_.push_back(RichTextLine{counter, counter, 0, 0});
}

void RichText::extend_line(int end, int added_width) {
    lines_.back().end = end;
    lines_.back().width += added_width;
}

const std::vector<LineRange>& RichText::segments_of(const RichTextRun& run) {
    if (!wrap_) {
        segments_.assign(1, LineRange{0, static_cast<int32_t>(run.text.size())});
        return segments_;
    }
    // The run continues the current line: with 40 of a width of 100 used, the first segment of
    // this run has 60.
    const int used = lines_.empty() ? 0 : lines_.back().width;
    word_wrap(run.text, width, run.positions, used, segments_);
    return segments_;
}

const std::vector<LineRange>& RichText::words_of(const RichTextRun& run, LineRange segment) {
    // JUSTIFY needs each word as its own fragment so the spare width can be spread between them;
    // other alignments use one fragment per segment.
    if (halign_ == HorizontalAlignment::JUSTIFY) {
        split_words(run.text, segment, words_);
    } else {
        words_.assign(1, segment);
    }
    // The fragments may be cut further where right-to-left pieces must be ordered.
    return order_.fragments_of(run, words_);
}

void RichText::insert_fragment(std::unique_ptr<Text> fragment, int index) {
    // A new child normally relays out every ancestor; this one arrives while
    // the element itself is being laid out, which places it anyway.
    const bool was_pending = layout_pending;
    layout_pending = true;
    insert_child(std::move(fragment), index);
    // The earlier flag is restored, so a layout already pending stays pending.
    layout_pending = was_pending;
}

void RichText::keep_spare(std::unique_ptr<RichTextRun> run) {
    // A record beyond spare_count_ is reused when there is one; only when all are in use is a new
    // one appended, with node capacity reserved.
    if (spare_count_ == spare_runs_.size()) {
        spare_runs_.emplace_back().nodes.reserve(room_.fragments());
    }
    SpareRun& spare = spare_runs_[spare_count_++];
    for (Node* node : run->nodes) {
        // detach_child gives null for a node that is not a child; take_spare skips such entries.
        spare.nodes.push_back(detach_child(node));
    }
    spare.run = std::move(run);
}

std::unique_ptr<RichTextRun> RichText::take_spare(size_t index) {
    SpareRun& spare = spare_runs_[index];
    std::unique_ptr<RichTextRun> run = std::move(spare.run);
    // A new child normally relays out every ancestor; these come back while
    // the element is filled again, which lays it out anyway.
    const bool was_pending = layout_pending;
    layout_pending = true;
    for (std::unique_ptr<Node>& node : spare.nodes) {
        if (node) {
            insert_child(std::move(node), static_cast<int>(children.size()));
        }
    }
    layout_pending = was_pending;
    spare.nodes.clear();
    // The records that hold runs stay first.
    std::swap(spare_runs_[index], spare_runs_[spare_count_ - 1]);
    --spare_count_;
    return run;
}

// Removes the node from the children without destroying it and hands its ownership to the caller;
// null when it is not a child.
std::unique_ptr<Node> RichText::detach_child(Node* node) {
    const auto found = std::find_if(children.begin(), children.end(),
                                    [node](const auto& child) { return child.get() == node; });
    if (found == children.end()) {
        return nullptr;
    }
    // The element must not keep the node as captured once it is no longer among the children.
    if (captured == node) {
        captured = nullptr;
    }
    std::unique_ptr<Node> detached = std::move(*found);
    children.erase(found);
    // The node's parent is cleared, so it no longer points back at this element.
    detached->parent = nullptr;
    return detached;
}

void RichText::destroy_fragments(RichTextRun& run, size_t keep) {
    // Removes nodes from the end until keep remain; the run no longer lists them.
    while (run.nodes.size() > keep) {
        Node* node = run.nodes.back();
        run.nodes.pop_back();
        destroy_node(node);
    }
}

// Out of the children first: its destructor must not look for it there.
void RichText::destroy_node(Node* node) {
    // The detached pointer is dropped at once, which destroys the node.
    detach_child(node);
}

// Brings the node to child position index by rotating it forward. Example: children A, B, C, D
// with D moved to 1 become A, D, B, C.
void RichText::move_child_to(Node* node, int index) {
    const auto at = children.begin() + index;
    // The node is already in place: the usual case when a layout repeats.
    if (index < static_cast<int>(children.size()) && at->get() == node) {
        return;
    }
    // The children before index are in place already, so the node is later.
    const auto found =
        std::find_if(at, children.end(), [node](const auto& child) { return child.get() == node; });
    if (found == children.end()) {
        return;
    }
    std::rotate(at, found, found + 1);
}

int RichText::measure_lines() {
    const int count = static_cast<int>(children.size());
    int total = 0;
    for (RichTextLine& line : lines_) {
        line.height = 0;
        // Line ends are clipped to the child count; each line is as tall as its tallest visible
        // child with borders. Example: children 12 and 16 tall give a line of 16.
        for (int i = line.first; i < std::min(line.end, count); ++i) {
            const Node& child = *children[static_cast<size_t>(i)];
            if (child.visible) {
                line.height = std::max(
                    line.height, child.border_min.y + child.design_size.y + child.border_max.y);
            }
        }
        total += line.height;
    }
    return total;
}

bool RichText::content_fits(int total) const {
    // The content fits when its total height and every line's width are within the element.
    if (total > height) {
        return false;
    }
    return std::all_of(lines_.begin(), lines_.end(),
                       [this](const RichTextLine& line) { return line.width <= width; });
}

bool RichText::fitting_enabled() const {
    // Fitting needs fragments remade, a fit height set and a font with a positive size.
    return !reuse_fragments_ && fit_height_ != -1 && font_.desc().size > 0;
}

int RichText::fit_content(int total) {
    // The search starts from the fonts' own size, whatever the last layout
    // had left.
    if (size_delta_ != 0) {
        break_lines(0);
        total = measure_lines();
    }
    // A tried size becomes a shrink of base minus size: base 20 and size 16 break the lines with
    // fonts 4 points smaller.
    const int base = font_.desc().size;
    search_fitting_size({base, fit_height_}, content_fits(total), [&](int size) {
        break_lines(base - size);
        total = measure_lines();
        return content_fits(total);
    });
    return total;
}

void RichText::place_horizontally() {
    const int count = static_cast<int>(children.size());
    for (size_t l = 0; l < lines_.size(); ++l) {
        const RichTextLine& line = lines_[l];
        const int end = std::min(line.end, count);
        // The spread gets the alignment, the free width and whether this is the last line, which
        // JUSTIFY does not spread.
        LineSpread spread{halign_, width, line.width, 0, l + 1 == lines_.size()};
        for (int i = line.first; i < end; ++i) {
            // The first pass counts the visible children among which the spare width is shared.
            spread.children += children[static_cast<size_t>(i)]->visible ? 1 : 0;
        }
        int index = 0;
        int used = 0;
        for (int i = line.first; i < end; ++i) {
            // Children are visited in reading order through order_, so right-to-left pieces are
            // placed left to right as shown.
            Node& child = *children[static_cast<size_t>(order_.child_at(i))];
            if (!child.visible) {
                continue;
            }
            const int child_width = child.width_range().preferred;
            child.set_x(x + child.border_min.x + line_offset(spread, index) + used, child_width);
            // used carries the left edge of the next piece: each visible child's width with its
            // borders.
            used += child.border_min.x + child_width + child.border_max.x;
            ++index;
        }
    }
}

void RichText::place_vertically(int total) {
    const int count = static_cast<int>(children.size());
    // block_top gives the first line's top for the vertical alignment and the content's total
    // height.
    int top = block_top(valign_, height, total);
    for (const RichTextLine& line : lines_) {
        for (int i = line.first; i < std::min(line.end, count); ++i) {
            Node& child = *children[static_cast<size_t>(i)];
            // Lines below the element stay where they were: they are clipped.
            if (!child.visible || (top > height && child.y - y > height)) {
                continue;
            }
            // The room inside the line between the child's borders, in which place_in_line places
            // it by its anchor.
            const int room = line.height - child.border_min.y - child.border_max.y;
            const SpanInLine span =
                place_in_line(child.anchor_y, room, child.height_range().preferred);
            child.set_y(y + child.border_min.y + span.offset + top, span.size);
        }
        top += line.height;
    }
}

}  // namespace skin

#pragma once

#include <memory>
#include <vector>

#include "framework/foundation/fonts/Font.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/WordWrap.h"
#include "framework/skin/elements/richtext/RichTextLayout.h"
#include "framework/skin/elements/richtext/RichTextOrder.h"
#include "framework/skin/elements/richtext/RichTextRoom.h"
#include "framework/skin/elements/richtext/RichTextRun.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/tree/Color.h"
#include "framework/skin/tree/Node.h"

namespace skin {

class RichTextListener;
class Text;

// Whether a layout makes a run's fragments anew, or keeps them and changes
// only those whose text changed.
enum class RichTextFragments { remade, kept };

// A block of flowing content made of runs: stretches of text with their own
// fonts, colour and optional link listener, and child elements (from the
// skin, or inline pictures the program adds). The runs are broken into lines
// (at word boundaries of the element's width with "wrap"), the lines aligned
// with "halign" (JUSTIFY spreads every line but the last) and the block with
// "valign". With "fit_height" the fonts shrink until the content fits; with
// "ellipsis" (and "wrap") a line the element would cut is not drawn, and one
// ellipsis at the bottom says that the text goes on, as a wrapped text does. Each
// piece of text becomes a child text node, a fragment; link fragments show
// a pressed font while held and report clicks to the run's listener. The
// pieces of a line with right-to-left text stand in the order of the
// bidirectional algorithm (RichTextOrder). The children are drawn clipped
// to the element.
//
// A program whose profile keeps rich text fragments lays out without fitting
// and keeps a run's fragments from one layout to the next, changing only
// those whose text changed: its lists lay out many rows every frame. There
// clear keeps the runs it takes out, with their fragments and inline
// elements, for the text appended next: a list row bound to another item
// shows its new text in the nodes it has.
class RichText : public Node {
public:
    // The skin keys load reads beyond the node's.
    struct Keys {
        static constexpr SkinKey text{u"text", SkinValueType::string};
        static constexpr SkinKey font{u"font", SkinValueType::font};
        static constexpr SkinKey color{u"color", SkinValueType::color};
        static constexpr SkinKey halign{u"halign", SkinValueType::string,
                                        SkinKeyword::horizontal_alignment};
        static constexpr SkinKey valign{u"valign", SkinValueType::string,
                                        SkinKeyword::vertical_alignment};
        static constexpr SkinKey grow{u"grow", SkinValueType::integer};
        static constexpr SkinKey wrap{u"wrap", SkinValueType::integer};
        static constexpr SkinKey fit_height{u"fit_height", SkinValueType::integer};
        static constexpr SkinKey ellipsis{u"ellipsis", SkinValueType::integer};
        static constexpr std::array all{text, font, color,      halign,  valign,
                                        grow, wrap, fit_height, ellipsis};
    };

    // The layout the running program's profile asks for.
    RichText();
    explicit RichText(RichTextFragments fragments);

    void remove_child(Node* child, int index) override;
    // The child becomes a run of its own, kept by clear.
    void add_child(std::unique_ptr<Node> child, int index, Properties& properties,
                   SkinRecord child_record, const WString& type) override;
    void on_child_visibility_changed() override;
    // The element takes the text when the id is its own; children are offered
    // the pair as well.
    void set_text_by_id(const WString& wanted, const WString& text) override;
    // "grow", "wrap", "ellipsis", "font", "color", "halign", "valign", "text"
    // and "fit_height" (not read when fragments are kept), after the common keys.
    void load(Properties& properties, SkinRecord record) override;
    void draw_content(const Canvas& canvas, Point origin) override;
    void layout_x() override;
    void layout_y() override;
    void measure_width(Range& range) override;
    void measure_height(Range& range) override;

    // Appends a run of text; listener (or null) is told when the text is
    // clicked. Without "wrap" line feeds show as blanks: the text stays on
    // one line.
    void append_text(WStringView text, const Font& font, const Font& pressed_font, Color colour,
                     RichTextListener* listener);
    // Removes the text and the inline elements; the skin's children stay.
    void clear();
    // The whole content becomes text in the element's font and colour.
    void set_text(const WString& text);
    // Appends an element (an inline picture) as the last run; clear removes it.
    // A key names what the element shows, so that reuse_child_run can show
    // it again after clear.
    void add_child_run(std::unique_ptr<Node> element, int key = -1);
    // Appends, as add_child_run would, an element of that key that clear
    // kept; null when none is kept (fragments not kept, or no such key).
    Node* reuse_child_run(int key);

    void set_grow(bool value) { set_and_relayout(grow_, value); }
    void set_wrap(bool value) { set_and_relayout(wrap_, value); }
    void set_ellipsis(bool value) { set_and_relayout(ellipsis_, value); }
    void set_font(const Font& value) { set_and_relayout(font_, value); }
    void set_colour(Color value) { colour_ = value; }
    void set_halign(HorizontalAlignment value) { set_and_relayout(halign_, value); }
    void set_valign(VerticalAlignment value) { set_and_relayout(valign_, value); }
    // -1 turns fitting off; sizes below kMinimumFitSize count as that size.
    void set_fit_height(int value) { set_and_relayout(fit_height_, value); }

    bool grow() const { return grow_; }
    bool wrap() const { return wrap_; }
    bool ellipsis() const { return ellipsis_; }
    const Font& font() const { return font_; }
    Color colour() const { return colour_; }
    HorizontalAlignment halign() const { return halign_; }
    VerticalAlignment valign() const { return valign_; }
    int fit_height() const { return fit_height_; }
    // How many points the fonts of the current layout are below their own.
    int size_delta() const { return size_delta_; }
    bool reuses_fragments() const { return reuse_fragments_; }
    const std::vector<std::unique_ptr<RichTextRun>>& runs() const { return runs_; }
    const std::vector<RichTextLine>& lines() const { return lines_; }

private:
    template <typename Field>
    void set_and_relayout(Field& field, const Field& value) {
        field = value;
        invalidate_layout();
    }
    // Line breaking: every run in order, its text cut into fragments that
    // are made anew with the fonts delta points smaller.
    void break_lines(int delta);
    // Line breaking that keeps fragments: a run's fragments are kept and changed only
    // where the text differs.
    void break_lines_reusing();
    // The element's lists get room for every node it owns, kept ones too,
    // and with fit every text run the room the largest run so far needed.
    void even_out_room(bool fit);
    void add_element_to_line(RichTextRun& run, int& counter);
    void start_line(int counter);
    // The current line now ends before child end and is added_width wider.
    void extend_line(int end, int added_width);
    // The run's line segments and the fragments of a segment (its words,
    // with their end blanks apart where the pieces are ordered, see
    // RichTextOrder), in vectors the element keeps, so that laying out
    // again does not allocate; each is valid until the next call of the
    // same function.
    const std::vector<LineRange>& segments_of(const RichTextRun& run);
    const std::vector<LineRange>& words_of(const RichTextRun& run, LineRange segment);
    // Takes a new fragment as a child at index without relaying out the
    // ancestors: the caller is in the middle of this element's layout.
    void insert_fragment(std::unique_ptr<Text> fragment, int index);
    void destroy_fragments(RichTextRun& run, size_t keep);
    void destroy_node(Node* node);
    void move_child_to(Node* node, int index);
    // Where a run for a child inserted at child_index goes among the runs.
    size_t run_position_for(int child_index) const;

    // Line heights from the children's design heights; returns the total.
    int measure_lines();
    bool content_fits(int total) const;
    // Shrinks the fonts until the content fits; returns the new total.
    int fit_content(int total);
    void place_horizontally();
    void place_vertically(int total);
    bool fitting_enabled() const;

    bool grow_{false};
    bool wrap_{false};
    bool ellipsis_{false};
    Font font_;
    Color colour_{0, 0, 0, 255};
    HorizontalAlignment halign_{HorizontalAlignment::CENTER};
    VerticalAlignment valign_{VerticalAlignment::VCENTER};
    int fit_height_{-1};
    int size_delta_{0};
    // Owned one by one: fragments keep a pointer to their run.
    std::vector<std::unique_ptr<RichTextRun>> runs_;
    std::vector<RichTextLine> lines_;
    std::vector<LineRange> segments_;
    std::vector<LineRange> words_;
    bool reuse_fragments_{false};
    RichTextRoom room_;
    RichTextOrder order_;

    // A run clear took out, with its nodes (no longer children).
    struct SpareRun {
        std::unique_ptr<RichTextRun> run;
        std::vector<std::unique_ptr<Node>> nodes;
    };
    void keep_spare(std::unique_ptr<RichTextRun> run);
    // The kept run at index, its nodes children again at the end.
    std::unique_ptr<RichTextRun> take_spare(size_t index);
    std::unique_ptr<Node> detach_child(Node* node);
    // The first spare_count_ records hold runs; the others only keep their
    // room, so that keeping runs allocates nothing once warm.
    std::vector<SpareRun> spare_runs_;
    size_t spare_count_{0};
};

}  // namespace skin

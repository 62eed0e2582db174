#pragma once

#include <memory>
#include <vector>

#include "framework/foundation/animation/VisibilityAnimation.h"
#include "framework/foundation/app/FormNode.h"
#include "framework/foundation/core/Point.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/input/InputEvents.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/LayoutMode.h"
#include "framework/skin/tree/SkinKey.h"

namespace foundation {
class Canvas;
class OutputStream;
class PixelOp;
}  // namespace foundation

namespace skin {

class NodeListener;
class Properties;
class SkinRecord;

// A rectangle of a screen's tree: an id, anchoring rules for both axes,
// owned children, visibility and enabled flags the children inherit, dirty
// and layout-pending flags that travel up to the root, pointer capture, key
// forwarding, an optional show/hide transition and an optional cache
// surface. A root node is a form, which is why every node can stand on the
// form stack.
//
// Positions are in the root's coordinates, not the parent's. A node owns its
// children; a child deleted on its own removes itself from its parent.
class Node : public FormNode {
public:
    // A measured size on one axis; preferred -1 marks a stale cache.
    struct Range {
        int preferred{0};
        int minimum{0};
    };

    // The skin keys every node reads: on its own record, and "type" on each
    // child's record. A kind's own keys are in its class's Keys.
    struct Keys {
        static constexpr SkinKey id{u"id", SkinValueType::string};
        static constexpr SkinKey type{u"type", SkinValueType::string, SkinKeyword::kind};
        static constexpr SkinKey anchor_x{u"anchor_x", SkinValueType::string,
                                          SkinKeyword::layout_mode};
        static constexpr SkinKey anchor_y{u"anchor_y", SkinValueType::string,
                                          SkinKeyword::layout_mode};
        static constexpr SkinKey border_min{u"border_min", SkinValueType::point};
        static constexpr SkinKey design_size{u"design_size", SkinValueType::point};
        static constexpr SkinKey border_max{u"border_max", SkinValueType::point};
        static constexpr SkinKey cache{u"cache", SkinValueType::integer};
        static constexpr SkinKey cache_alpha{u"cache_alpha", SkinValueType::integer};
        static constexpr SkinKey visibility_animation{
            u"visibility_animation", SkinValueType::string, SkinKeyword::transition};
        static constexpr std::array all{
            id,          type,       anchor_x, anchor_y,    border_min,
            design_size, border_max, cache,    cache_alpha, visibility_animation};
    };

    Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Overridable operations, in the order kinds meet them.

    // Forgets a child whose destructor is running; does not delete it.
    virtual void remove_child(Node* child, int index);
    // Takes a child made by load; kinds that keep per-child keys read them
    // from the child's record here. The base inserts it at index.
    virtual void add_child(std::unique_ptr<Node> child, int index, Properties& properties,
                           SkinRecord child_record, const WString& type);
    // A child's own visible flag changed.
    virtual void on_child_visibility_changed() {}
    virtual void dump(OutputStream& out, int indent) const;
    // Offers the pair to every child; text kinds take it when the id is theirs.
    virtual void set_text_by_id(const WString& id, const WString& text);
    // Reads the node's keys and builds its children; kinds call this first.
    // Throws kelmon::NodeNotRegistered for a child of an unknown kind.
    virtual void load(Properties& properties, SkinRecord record);
    ~Node() override;
    // The effective enabled state or visibility changed.
    virtual void on_enabled_changed(bool enabled);
    virtual void on_visible_changed(bool visible);
    void tick(double seconds) override;
    // Draws the node with its own top-left corner at origin.
    virtual void draw_content(const Canvas& canvas, Point origin);
    // Place the children on one axis.
    virtual void layout_x();
    virtual void layout_y();
    // Raise the range to what the node needs on one axis.
    virtual void measure_width(Range& range);
    virtual void measure_height(Range& range);
    virtual bool contains(Point point) const;
    bool on_pointer_move(const PointerEvent& event) override;
    bool on_pointer_button(const PointerEvent& event) override;
    bool on_key(const KeyEvent& event) override;
    bool on_text_input(const WString& text) override;

    // The form stack's view of a root node.
    void place(int width, int height) override;
    void draw(Canvas& canvas) override;
    bool needs_redraw() const override;

    // Takes the child at index (inheriting this node's effective flags).
    void insert_child(std::unique_ptr<Node> child, int index);
    void delete_children();
    // Ranges stale and layout pending, from this node up to the root.
    void invalidate_layout();
    // Dirty from this node up to the root.
    void make_dirty();

    void set_visible(bool visible) override;
    // Shows or hides through the node's transition (at once without one).
    // The own visible flag is false from the call on when hiding; a call
    // while the transition runs turns it back from where it is.
    void set_visible_with_animation(bool visible) override;
    void set_enabled(bool enabled);
    bool effectively_visible() const { return visible && parent_visible; }
    bool effectively_enabled() const { return enabled && parent_enabled; }

    // A placement is set_x, then set_y; both skip the work when nothing
    // changed and no layout is pending.
    void set_x(int new_x, int new_width);
    void set_y(int new_y, int new_height);

    // The cached measures, recomputed when stale.
    Range width_range();
    Range height_range();

    void set_border_min(Point value);
    void set_design_size(Point value);

    // Rebuilds the node from the top-level section; false when the skin has
    // no such section (the node is then untouched).
    bool load_from_skin(Properties& properties, WStringView section);
    // The same for a section the program cannot do without: a skin without
    // it throws kelmon::NodeNotFoundInSkin naming the section.
    void load_from_skin_or_throw(Properties& properties, WStringView section);

    // Direct children first, then each child's subtree in child order.
    Node* find_child(const WString& wanted) const;

    // A running transition draws instead of the node, even a hidden one.
    void draw(const Canvas& canvas, Point origin);
    // Draws the node into its cache surface unless a clean cache is there;
    // also the snapshot a transition starts with.
    RenderSurface& render_cache() override;
    const VisibilityAnimation* visibility_animation() const override { return animation.get(); }

    // The skin's "visibility_animation"; owned.
    std::unique_ptr<VisibilityAnimation> animation;
    WString id;
    Node* parent{nullptr};
    NodeListener* listener{nullptr};
    LayoutMode anchor_x{LayoutMode::BOTH_SIDE};
    LayoutMode anchor_y{LayoutMode::BOTH_SIDE};
    Point border_min;
    Point design_size;
    Range cached_width{-1, 0};
    Range cached_height{-1, 0};
    Point border_max;
    bool visible{true};
    bool parent_visible{true};
    bool enabled{true};
    bool parent_enabled{true};
    bool dirty{true};
    bool layout_pending{true};
    Node* captured{nullptr};
    int x{0};
    int y{0};
    int width{0};
    int height{0};
    RenderSurface cache_surface;
    bool cache{false};
    std::unique_ptr<PixelOp> cache_op;
    std::vector<std::unique_ptr<Node>> children;

private:
    void start_animation(int moving);
    void mark_measures_stale();
    bool offer_button(const PointerEvent& event);
};

}  // namespace skin

/*
 * Exercises Node's tree behaviour through small subclasses. Probe records pointer buttons, ticks,
 * x layouts and child visibility notices, and can refuse presses; Patch paints its rectangle so
 * caching can be seen in pixels. A press is offered to later children before earlier ones, and the
 * child that accepts is captured, so moves and releases go to it wherever they land until it is
 * released, hidden or deleted. Visibility and enabled state flow down the tree and dirty flags
 * flow up to the root. Placement, listener calls, find_child, dump and the cache surface are
 * checked against fixed numbers.
 */
#include "framework/skin/tree/Node.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/foundation/io/OutputStream.h"
#include "framework/foundation/pixel_ops/Rgb565.h"
#include "framework/platform/display/Surface.h"
#include "framework/skin/tree/NodeListener.h"

namespace skin {

namespace {

// Records what reaches it and answers pointer buttons as told.
class Probe : public Node {
public:
    // accepts decides whether on_pointer_button takes the press. A refusing probe still records
    // the press, then returns false without calling Node's handler.
    explicit Probe(bool accepts = true) : accepts_(accepts) {}

    bool on_pointer_button(const PointerEvent& event) override {
        buttons.push_back(event);
        if (!accepts_) {
            return false;
        }
        // The base handler passes the press on to this probe's own children, which the capture
        // chain in the hiding test relies on.
        Node::on_pointer_button(event);
        return true;
    }
    void tick(double seconds) override {
        ticked += seconds;
        Node::tick(seconds);
    }
    void layout_x() override {
        ++x_layouts;
        Node::layout_x();
    }
    void on_child_visibility_changed() override { ++child_visibility_changes; }

    std::vector<PointerEvent> buttons;
    double ticked{0};
    int x_layouts{0};
    int child_visibility_changes{0};

private:
    bool accepts_;
};

template <typename Kind = Probe, typename... Args>
Kind* add(Node& parent, Args&&... args) {
    auto child = std::make_unique<Kind>(std::forward<Args>(args)...);
    Kind* raw = child.get();
    parent.insert_child(std::move(child), static_cast<int>(parent.children.size()));
    return raw;
}

PointerEvent press_at(int x, int y) {
    PointerEvent event;
    event.x = x;
    event.y = y;
    event.pressed = true;
    return event;
}

// A release is a default event at the point, with pressed left false.
PointerEvent release_at(int x, int y) {
    PointerEvent event;
    event.x = x;
    event.y = y;
    return event;
}

TEST(Node, OverlappingPressGoesToTheLaterChildThenTheEarlier) {
    struct Case {
        const char* name;
        bool later_accepts;
        bool want_earlier_asked;
    };
    const Case cases[] = {{"later takes it", true, false}, {"later declines", false, true}};
    for (const auto& c : cases) {
        Node root;
        Probe* earlier = add(root);
        Probe* later = add(root, c.later_accepts);
        // Neither child sets a mode or size, and both are expected to cover (5, 5).
        root.place(100, 100);
        EXPECT_TRUE(root.on_pointer_button(press_at(5, 5))) << c.name;
        EXPECT_EQ(later->buttons.size(), 1u) << c.name;
        EXPECT_EQ(earlier->buttons.size(), c.want_earlier_asked ? 1u : 0u) << c.name;
        // captured holds the child that took the press: the later one, or the earlier one once the
        // later refuses.
        EXPECT_EQ(root.captured, c.later_accepts ? later : earlier) << c.name;
    }
}

TEST(Node, HiddenOrDisabledChildrenAreNotOffered) {
    Node root;
    Probe* hidden = add(root);
    Probe* disabled = add(root);
    root.place(100, 100);
    hidden->set_visible(false);
    disabled->set_enabled(false);
    // A hidden or disabled child is skipped without being asked, so nothing takes the press and
    // the root returns false.
    EXPECT_FALSE(root.on_pointer_button(press_at(5, 5)));
    EXPECT_TRUE(hidden->buttons.empty());
    EXPECT_TRUE(disabled->buttons.empty());
}

TEST(Node, CapturedChainGetsMovesAndReleaseOutsideItsRectangle) {
    Node root;
    Probe* child = add(root);
    // The child becomes a 10 by 10 box at the top left, so (80, 80) lies outside it.
    child->anchor_x = LayoutMode::MIN_SIDE;
    child->design_size = {10, 10};
    child->anchor_y = LayoutMode::MIN_SIDE;
    root.place(100, 100);
    ASSERT_TRUE(root.on_pointer_button(press_at(5, 5)));
    EXPECT_EQ(root.captured, child);
    // The release still goes to the captured child, which records it with x 80, and the capture is
    // cleared.
    EXPECT_TRUE(root.on_pointer_button(release_at(80, 80)));
    EXPECT_EQ(root.captured, nullptr);
    ASSERT_EQ(child->buttons.size(), 2u);
    EXPECT_EQ(child->buttons[1].x, 80);
}

TEST(Node, HidingAnAncestorCancelsTheCapture) {
    Probe root;
    Probe* middle = add(root);
    Probe* leaf = add(*middle);
    root.place(100, 100);
    ASSERT_TRUE(root.on_pointer_button(press_at(50, 50)));
    ASSERT_EQ(middle->captured, leaf);

    // Hiding middle sends its captured leaf a cancel event (zero position and time, pressed false,
    // cancelled true), drops the capture, and tells root once that a child's visibility changed.
    middle->set_visible(false);
    EXPECT_EQ(middle->captured, nullptr);
    ASSERT_EQ(leaf->buttons.size(), 2u);
    const PointerEvent& cancel = leaf->buttons[1];
    EXPECT_EQ(cancel.x, 0);
    EXPECT_EQ(cancel.y, 0);
    EXPECT_EQ(cancel.time, 0);
    EXPECT_FALSE(cancel.pressed);
    EXPECT_TRUE(cancel.cancelled);
    EXPECT_FALSE(leaf->effectively_visible());
    EXPECT_EQ(root.child_visibility_changes, 1);
}

TEST(Node, SetXSkipsOnlyWhenNothingChangedAndNothingPending) {
    Probe node;
    node.place(50, 20);
    ASSERT_EQ(node.x_layouts, 1);
    // place ran layout_x once; dirty is cleared by hand so the next steps show whether set_x marks
    // it again.
    node.dirty = false;

    // Same position and width with no layout pending, so set_x does nothing.
    node.set_x(0, 50);
    EXPECT_EQ(node.x_layouts, 1);
    EXPECT_FALSE(node.dirty);

    // With layout_pending set, the same call lays out again and marks dirty, but the pending flag
    // stays until set_y also runs.
    node.layout_pending = true;
    node.set_x(0, 50);
    EXPECT_EQ(node.x_layouts, 2);
    EXPECT_TRUE(node.dirty);
    EXPECT_TRUE(node.layout_pending);
    node.set_y(0, 20);
    EXPECT_FALSE(node.layout_pending);
}

TEST(Node, PlacementTellsTheListener) {
    struct Widths : NodeListener {
        void on_layout_x(Node*, int width) override { seen_width = width; }
        void on_layout_y(Node*, int height) override { seen_height = height; }
        int seen_width{-1};
        int seen_height{-1};
    } widths;
    Node node;
    node.listener = &widths;
    // place reports the width through on_layout_x and the height through on_layout_y.
    node.place(30, 40);
    EXPECT_EQ(widths.seen_width, 30);
    EXPECT_EQ(widths.seen_height, 40);
}

TEST(Node, DeletingAChildDirectlyDetachesItAndInvalidatesTheParent) {
    Node root;
    Probe* first = add(root);
    Probe* second = add(root);
    root.place(100, 100);
    ASSERT_TRUE(root.on_pointer_button(press_at(5, 5)));
    // The later child takes the press, so deleting it must also clear the capture.
    ASSERT_EQ(root.captured, second);
    ASSERT_FALSE(root.layout_pending);

    // A plain delete detaches the child from root, clears the capture, marks a layout pending and
    // resets the cached preferred width to -1.
    delete second;
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].get(), first);
    EXPECT_EQ(root.captured, nullptr);
    EXPECT_TRUE(root.layout_pending);
    EXPECT_EQ(root.cached_width.preferred, -1);
}

TEST(Node, DeletingChildrenClearsTheCapture) {
    Node root;
    Probe* child = add(root);
    add(*child);
    root.place(100, 100);
    ASSERT_TRUE(root.on_pointer_button(press_at(5, 5)));
    ASSERT_NE(root.captured, nullptr);
    ASSERT_NE(child->captured, nullptr);

    // delete_children empties the children and clears root's capture together.
    root.delete_children();
    EXPECT_TRUE(root.children.empty());
    EXPECT_EQ(root.captured, nullptr);
    // The next gesture must not reach the deleted chain.
    EXPECT_FALSE(root.on_pointer_button(release_at(5, 5)));
    EXPECT_FALSE(root.on_pointer_move(release_at(5, 5)));
}

TEST(Node, FindChildPrefersDirectChildrenThenEarlierSubtrees) {
    Node root;
    Node* first = add<Node>(root);
    Node* deep_in_first = add<Node>(*first);
    deep_in_first->id = u"target";
    Node* second = add<Node>(root);
    Node* deep_in_second = add<Node>(*second);
    deep_in_second->id = u"other";

    // Direct children are searched before any subtree, subtrees in child order, and ids compare
    // case-sensitively. A direct "target" added later therefore wins over the deep one.
    EXPECT_EQ(root.find_child(u"target"), deep_in_first);
    EXPECT_EQ(root.find_child(u"other"), deep_in_second);
    EXPECT_EQ(root.find_child(u"Target"), nullptr);

    Node* direct = add<Node>(root);
    direct->id = u"target";
    EXPECT_EQ(root.find_child(u"target"), direct);
}

TEST(Node, HiddenNodeStillTicksItsChildren) {
    Probe root;
    Probe* child = add(root);
    // Hiding does not stop ticks: the hidden root still passes 0.25 s to its hidden child.
    root.set_visible(false);
    child->set_visible(false);
    root.tick(0.25);
    EXPECT_DOUBLE_EQ(child->ticked, 0.25);
}

TEST(Node, EnabledAndVisibleFlowDownButNotUp) {
    Probe root;
    Probe* child = add(root);
    Probe* grandchild = add(*child);
    // Disabling root makes descendants effectively disabled while their own enabled flag stays
    // true, and it sends no visibility notice.
    root.set_enabled(false);
    EXPECT_FALSE(grandchild->effectively_enabled());
    EXPECT_TRUE(grandchild->enabled);
    EXPECT_EQ(root.child_visibility_changes, 0);

    // Hiding the child is reported once, to root, its parent.
    child->set_visible(false);
    EXPECT_FALSE(grandchild->effectively_visible());
    EXPECT_EQ(root.child_visibility_changes, 1);

    // A child added under a hidden, disabled parent starts out effectively hidden and disabled.
    Probe* late = add(*child);
    EXPECT_FALSE(late->effectively_visible());
    EXPECT_FALSE(late->effectively_enabled());
}

TEST(Node, MakeDirtyReachesTheRootAndDrawingClearsIt) {
    Node root;
    Node* child = add<Node>(root);
    root.place(10, 10);
    RenderSurface surface(Size{10, 10});
    // Drawing clears the dirty flags; make_dirty on the child then makes the root report that it
    // needs a redraw.
    root.draw(surface);
    EXPECT_FALSE(root.needs_redraw());
    EXPECT_FALSE(child->dirty);
    child->make_dirty();
    EXPECT_TRUE(root.needs_redraw());
}

// Collects the dump's text.
class StringStream : public OutputStream {
public:
    // Appends each written range of wide characters to text.
    void write(const WChar* first, const WChar* last) override { text.append(first, last); }
    void flush() override {}
    WString text;
};

TEST(Node, DumpDescribesTheSubtree) {
    Node root;
    root.id = u"form";
    Node* child = add<Node>(root);
    child->id = u"row";
    child->anchor_y = LayoutMode::MIN_SIDE;
    child->design_size = {0, 4};
    root.place(20, 10);
    StringStream out;
    root.dump(out, 0);
    // Each line shows the id in braces, then position, size, design size and rs.size, with one
    // more tab for each level down. The row's height is its design height of 4 under MIN_SIDE.
    EXPECT_EQ(out.text,
              u"{form} position=0 0 size=20 10 design_size=0 0 rs.size=0 0\n"
              u"\t{row} position=0 0 size=20 4 design_size=0 4 rs.size=0 0\n");
}

}  // namespace

namespace {

// Paints its rectangle one colour, so cache tests can see what was drawn.
class Patch : public Node {
public:
    void draw_content(const Canvas& canvas, Point origin) override {
        // Fills the node's own width and height at the given origin in the colour the test reads
        // back as rgb565(0, 0, 255), and counts the calls.
        fill_rect(canvas, origin, Size{width, height}, 0, 0, 255, 255);
        ++draws;
    }
    int draws{0};
};

TEST(Node, CacheIsDrawnOnceAndBlittedWithItsKeyColourShowing) {
    Node root;
    Node* cached = add<Node>(root);
    cached->cache = true;
    Patch* patch = add<Patch>(*cached);
    patch->anchor_x = LayoutMode::MIN_SIDE;
    patch->design_size = {2, 0};
    // The 2-pixel patch covers only the first two pixels of the 4 by 1 cache. The other two are
    // expected to show rgb565(255, 0, 255), the colour the cache holds where nothing drew.
    root.place(4, 1);
    RenderSurface screen(Size{4, 1});
    root.draw(screen);
    const uint16_t* row = screen.surface()->row(0);
    EXPECT_EQ(row[0], rgb565(0, 0, 255));
    EXPECT_EQ(row[1], rgb565(0, 0, 255));
    EXPECT_EQ(row[2], rgb565(255, 0, 255));
    EXPECT_EQ(row[3], rgb565(255, 0, 255));
    // The cache surface takes the cached node's size, 4 by 1.
    EXPECT_EQ(cached->cache_surface.surface_size(), (Size{4, 1}));

    // A second draw blits the cache without drawing the patch again.
    root.draw(screen);
    EXPECT_EQ(patch->draws, 1);

    // Hiding the cached node empties its cache surface.
    cached->set_visible(false);
    EXPECT_TRUE(cached->cache_surface.is_empty());
}

}  // namespace

}  // namespace skin

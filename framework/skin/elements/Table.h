#pragma once

#include <cstdint>
#include <vector>

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/Node.h"

namespace skin {

// A row or column of children that share the table's length on one axis
// ("htable", "vtable"). Each child gets at least its minimum; room beyond the
// minimums goes in equal shares up to each child's preferred size, and room
// beyond that in proportion to the children's "table_ratio". Hidden children
// take no room and are not placed. The other axis is laid out as a plain
// node lays it out.
class Table : public Node {
public:
    // The skin keys the table reads beyond the node's: on each child's
    // record, that child's share of the room left over.
    struct Keys {
        static constexpr SkinKey table_ratio{u"table_ratio", SkinValueType::integer};
        static constexpr std::array all{table_ratio};
    };

    enum class Axis { horizontal, vertical };

    // One child's claim on the table's axis, its margins left out.
    struct Claim {
        int preferred{0};
        int minimum{0};
        int32_t ratio{0};
    };

    explicit Table(Axis axis) : axis_(axis) {}

    void load(Properties& properties, SkinRecord record) override;
    void remove_child(Node* child, int index) override;
    void add_child(std::unique_ptr<Node> child, int index, Properties& properties,
                   SkinRecord child_record, const WString& type) override;
    void on_child_visibility_changed() override;
    void layout_x() override;
    void layout_y() override;
    void measure_width(Range& range) override;
    void measure_height(Range& range) override;

    // For tables built in code: insert_child with the child's ratio.
    void insert_child_with_ratio(std::unique_ptr<Node> child, int index, int32_t ratio);

    // How the available length is shared among the claims, one share a
    // claim. The shares add up to available when it is at most the sum of
    // the minimums or when a claim has a ratio; otherwise to what the claims
    // prefer, at most available. Never negative.
    static std::vector<int> share(const std::vector<Claim>& claims, int available);
    // The same into `shares` (replacing what it held).
    static void share(const std::vector<Claim>& claims, int available, std::vector<int>& shares);

    // One per child, in child order.
    std::vector<int32_t> ratios;

private:
    void insert_ratio(int index, int32_t ratio);
    void measure_along(Range& range);
    void layout_along();

    Axis axis_;
    // Kept between layouts, so that laying out again (a list's rows do every
    // time they come into view) allocates nothing.
    std::vector<Claim> claims_;
    std::vector<int> shares_;
};

}  // namespace skin

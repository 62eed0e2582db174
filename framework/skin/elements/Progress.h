#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/Node.h"

namespace skin {

// A bar whose "#line" descendant is as long as the value says ("progress").
// The line's anchor modes say on which axis it grows: MIN_SIDE on x and
// BOTH_SIDE on y make a horizontal bar. Every other child is placed as a
// plain node places it.
class Progress : public Node {
public:
    // No skin keys beyond the node's.
    struct Keys {
        static constexpr std::array<SkinKey, 0> all{};
    };

    void load(Properties& properties, SkinRecord record) override;
    void layout_x() override;
    void layout_y() override;

    // Limited to 0 .. 1; the line is sized again when it changes.
    void set_value(double new_value);

    double value{0.0};
    // A descendant, owned by the tree; null when the skin has none.
    Node* line{nullptr};

private:
    enum class Axis { x, y };
    void place_children(Axis axis);
};

}  // namespace skin

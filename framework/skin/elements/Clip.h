#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/Node.h"

namespace skin {

// A group whose children are cut to its own rectangle ("clip").
class Clip : public Node {
public:
    // No skin keys beyond the node's.
    struct Keys {
        static constexpr std::array<SkinKey, 0> all{};
    };

    void draw_content(const Canvas& canvas, Point origin) override;
};

}  // namespace skin

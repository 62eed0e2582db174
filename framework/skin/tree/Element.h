#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/Color.h"
#include "framework/skin/tree/Node.h"

namespace skin {

// A node with one colour: the base of every form, list row, menu and icon.
// The skin key "outside_color" fills it; no drawing reads it.
class Element : public Node {
public:
    // The skin keys every element reads beyond the node's.
    struct Keys {
        static constexpr SkinKey outside_color{u"outside_color", SkinValueType::color};
        static constexpr std::array all{outside_color};
    };

    void load(Properties& properties, SkinRecord record) override;

    Color outside_color;
};

}  // namespace skin

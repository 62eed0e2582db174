#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/Color.h"
#include "framework/skin/tree/Node.h"

namespace skin {

// A filled rectangle ("color"). The fill is always opaque and covers the
// children: they are never drawn.
class ColorFill : public Node {
public:
    // The skin keys load reads beyond the node's.
    struct Keys {
        static constexpr SkinKey color{u"color", SkinValueType::color};
        static constexpr std::array all{color};
    };

    void load(Properties& properties, SkinRecord record) override;
    void draw_content(const Canvas& canvas, Point origin) override;

    // Magenta until a skin gives one, so that a fill nobody coloured shows.
    Color color{255, 0, 255, 255};
};

}  // namespace skin

#include "framework/skin/elements/ColorFill.h"

#include "framework/foundation/drawing/Canvas.h"
#include "framework/skin/file/Properties.h"

namespace skin {

void ColorFill::load(Properties& properties, SkinRecord record) {
    Node::load(properties, record);
    color = properties.get_color(record, Keys::color, Color{0, 0, 0, 255});
}

void ColorFill::draw_content(const Canvas& canvas, Point origin) {
    // The alpha is ignored on purpose: skins give colours without one.
    fill_rect(canvas, origin, Size{width, height}, color.r, color.g, color.b, 255);
}

}  // namespace skin

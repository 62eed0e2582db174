/*
 * Loads the node part first, then outside_color, passing opaque black (Color{}) as the fallback.
 */
#include "framework/skin/tree/Element.h"

#include "framework/skin/file/Properties.h"

namespace skin {

void Element::load(Properties& properties, SkinRecord record) {
    Node::load(properties, record);
    outside_color = properties.get_color(record, Keys::outside_color, Color{});
}

}  // namespace skin

/*
 * Gives a row's bind an empty default, so a row that does not override it keeps its content
 * whenever the list binds it.
 */
#include "framework/skin/elements/vlist/ListItem.h"

namespace skin {

void ListItem::bind(VList*, const int&, bool) {}

}  // namespace skin

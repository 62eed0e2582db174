#include "framework/skin/elements/vlist/ListItem.h"

void ListItem::bind(VList*, const int&, bool) {}

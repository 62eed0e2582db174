/*
 * The list, index and flag passed to ListItem::bind go unused.
 */
#include "framework/skin/ListItem.h"

void ListItem::bind(VList*, const int&, bool) {}

/*
 * Builds a favorites row from the "FavoritesItem" skin section and relabels it with the link
 * name's file-name part.
 */
#include "shell/favorites/FavoritesItem.h"

#include "framework/foundation/io/Paths.h"

namespace panemo {

FavoritesItem::FavoritesItem(Properties& properties, WStringView name)
    : TextRow(properties, u"FavoritesItem", file_name(name)) {}

void FavoritesItem::show(WStringView name) {
    set_line(file_name(name));
}

}  // namespace panemo

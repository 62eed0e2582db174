/*
 * A favorites row from section "FavoritesItem", showing only the file-name part of the name given,
 * including when the row is reused.
 */
#include "shell/screens/FavoritesItem.h"

#include "framework/foundation/system/Paths.h"

FavoritesItem::FavoritesItem(Properties& properties, WStringView name)
    : TextRow(properties, u"FavoritesItem", file_name(name)) {}

void FavoritesItem::show(WStringView name) {
    set_line(file_name(name));
}

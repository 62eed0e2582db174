/*
 * A finder folder row from section "FinderFolder", showing only the file-name part of the path
 * given, including when the row is reused.
 */
#include "shell/screens/FinderFolderItem.h"

#include "framework/foundation/system/Paths.h"

FinderFolderItem::FinderFolderItem(Properties& properties, WStringView path)
    : TextRow(properties, u"FinderFolder", file_name(path)) {}

void FinderFolderItem::show(WStringView path) {
    set_line(file_name(path));
}

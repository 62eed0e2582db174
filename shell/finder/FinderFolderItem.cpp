/*
 * Builds a finder folder row from the "FinderFolder" skin section, labelled with the path's last
 * component.
 */
#include "shell/finder/FinderFolderItem.h"

#include "framework/foundation/io/Paths.h"

namespace panemo {

FinderFolderItem::FinderFolderItem(Properties& properties, WStringView path)
    : TextRow(properties, u"FinderFolder", file_name(path)) {}

void FinderFolderItem::show(WStringView path) {
    set_line(file_name(path));
}

}  // namespace panemo

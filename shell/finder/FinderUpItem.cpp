/*
 * Builds the finder's up row, with its caption translated from the skin's FINDER_ELLIPSIS key.
 */
#include "shell/finder/FinderUpItem.h"

#include "framework/skin/file/Properties.h"

namespace panemo {

FinderUpItem::FinderUpItem(Properties& properties)
    : TextRow(properties, u"FinderEllipsis", properties.translate(u"FINDER_ELLIPSIS")) {}

}  // namespace panemo

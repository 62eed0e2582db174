#include "shell/finder/FinderUpItem.h"

#include "framework/skin/file/Properties.h"

FinderUpItem::FinderUpItem(Properties& properties)
    : TextRow(properties, u"FinderEllipsis", properties.translate(u"FINDER_ELLIPSIS")) {}

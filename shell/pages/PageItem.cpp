/*
 * Defaults: save writes nothing yet succeeds; both setters do nothing.
 */
#include "shell/pages/PageItem.h"

namespace panemo {

bool PageItem::save(ByteWriter&, int) {
    return true;
}

void PageItem::set_edit_mode(bool) {}

void PageItem::set_bottom_visible(bool) {}

}  // namespace panemo

#include "shell/pages/PageItem.h"

bool PageItem::save(ByteWriter&, int) {
    return true;
}

void PageItem::set_edit_mode(bool) {}

void PageItem::set_bottom_visible(bool) {}

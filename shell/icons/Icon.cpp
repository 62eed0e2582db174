// Stand-in: the icon base's behaviour is being written.
#include "shell/icons/Icon.h"

#include <utility>

Icon::Icon(WString kind, WString parameter)
    : kind_(std::move(kind)), parameter_(std::move(parameter)) {}

bool Icon::save(ByteWriter&, int) {
    return true;
}

void Icon::set_edit_mode(bool) {}

void Icon::set_bottom_visible(bool) {}

bool Icon::hit_delete(Point) {
    return false;
}

void Icon::bind_children(Node&, ButtonListener*) {}

void Icon::show_count(int) {}

void Icon::on_click(Button*, const ClickEvent&) {}

Point Icon::centre() const {
    return {};
}

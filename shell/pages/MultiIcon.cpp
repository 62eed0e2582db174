// Stand-in: the icon pages' behaviour is being written.
#include "shell/pages/MultiIcon.h"

#include "shell/icons/PageItem.h"

MultiIcon::MultiIcon() = default;
MultiIcon::~MultiIcon() = default;

void MultiIcon::set_grid(int, int, int) {}
void MultiIcon::set_bottom_visible(bool) {}
void MultiIcon::add_icon(int, int, std::unique_ptr<PageItem>) {}
int MultiIcon::icon_count(int) const {
    return 0;
}
int MultiIcon::page_count() const {
    return 0;
}
int MultiIcon::current_page() const {
    return 0;
}
int MultiIcon::page_position() const {
    return 0;
}
bool MultiIcon::is_drag_mode() const {
    return false;
}
void MultiIcon::set_page(int) {}
void MultiIcon::stop_drag_mode() {}
bool MultiIcon::force_drop() {
    return false;
}
bool MultiIcon::save(ByteWriter&) {
    return true;
}
PageItem* MultiIcon::icon_at(int, int) const {
    return nullptr;
}

/*
 * Holds what every icon shares: the page record of kind and parameter, the common skin children
 * with their edit-mode, badge and broken-picture states, and events sent from the icon's centre.
 * load_icon loads the skin section and then binds. show_count and show_bad_image use the children
 * unchecked, so they need bind_children first, while the edit-mode, bottom and hit-test calls
 * allow unbound children.
 */
#include "shell/icons/Icon.h"

#include <utility>

#include "framework/foundation/strings/Numbers.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/tree/Binding.h"
#include "shell/pages/PageFile.h"
#include "shell/store/ItemStore.h"

namespace panemo {

Icon::Icon(WString kind, WString parameter)
    : kind_(std::move(kind)), parameter_(std::move(parameter)) {}

bool Icon::save(ByteWriter& writer, int page) {
    return write_page_record(writer, page, kind_, parameter_);
}

void Icon::set_edit_mode(bool on) {
    if (delete_node_) {
        delete_node_->set_visible(deletable && on);
    }
}

void Icon::set_bottom_visible(bool visible) {
    if (bottom_node_) {
        bottom_node_->set_visible(visible);
    }
}

// A hidden delete child never hits, so outside edit mode a tap reaches the icon instead.
bool Icon::hit_delete(Point point) {
    return delete_node_ && delete_node_->visible && delete_node_->contains(point);
}

void Icon::bind_children(Node& root, ButtonListener* listener) {
    bind_button_or_throw(button_, root, u"btnIcon", listener);
    bind_child_or_throw(label_, *button_, u"text", nullptr);
    bind_child_or_throw(image_, *button_, u"image", nullptr);
    bind_child_or_throw(bad_image_, *button_, u"bad_image", nullptr);
    bind_child_or_throw(delete_node_, *button_, u"delete", nullptr);
    // The delete child is hit-tested by the pages, never clicked.
    if (auto* delete_button = dynamic_cast<Button*>(delete_node_)) {
        delete_button->button_listener = nullptr;
    }
    bind_child_or_throw(indicator_, *button_, u"indicator", nullptr);
    bind_child_or_throw(indicator_text_, *indicator_, u"text", nullptr);
    bind_child_or_throw(bottom_node_, *button_, u"bottom_node", nullptr);
    delete_node_->set_visible(false);
    bad_image_->set_visible(false);
    indicator_->set_visible(false);
}

// A count of 0 hides the badge yet still sets its text, and negative counts show.
void Icon::show_count(int count) {
    indicator_->set_visible(count != 0);
    indicator_text_->set_text(format_int(count).wide());
}

void Icon::on_click(Button*, const ClickEvent&) {}

// Half sizes round down and grid coordinates are truncated: grid_x 10.7 and width 61 give x 40.
Point Icon::centre() const {
    return {static_cast<int>(grid_x) + width / 2, static_cast<int>(grid_y) + height / 2};
}

void Icon::load_icon(Properties& properties, WStringView section) {
    if (!load_from_skin(properties, section)) {
        throw_node_not_found_in_skin(WString(section));
    }
    bind_children(*this, this);
}

// The event is a copy, so the caller's point is untouched; with no store instance nothing is sent.
void Icon::post_from_centre(ShellEvent event) const {
    const Point point = centre();
    event.x = point.x;
    event.y = point.y;
    if (ItemStore* store = ItemStore::instance()) {
        store->notify(event);
    }
}

void Icon::show_bad_image() {
    image_->set_visible(false);
    bad_image_->set_visible(true);
}

}  // namespace panemo

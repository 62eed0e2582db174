/*
 * Sets out the shared flow of icons drawn from a system icon handle. draw_content calls the
 * subclass's find_handle while "iconnode" is visible and holds no handle. show_handle ends that by
 * giving it a handle; show_broken and use_skin_picture end it by hiding "iconnode", so the lookup
 * does not repeat.
 */
#include "shell/icons/links/HandleIcon.h"

#include <algorithm>
#include <utility>

#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Image.h"
#include "framework/skin/tree/Binding.h"
#include "shell/icons/SystemIcon.h"
#include "shell/launch/ProgramLaunch.h"
#include "shell/store/ItemStore.h"

namespace panemo {

HandleIcon::HandleIcon(WString kind, WString parameter, const ShellItem& item)
    : Icon(std::move(kind), std::move(parameter)), item_(item) {}

void HandleIcon::draw_content(const Canvas& canvas, Point origin) {
    if (wants_handle()) {
        find_handle();
    }
    Icon::draw_content(canvas, origin);
}

void HandleIcon::on_click(Button* button, const ClickEvent&) {
    // Starts the item's path with its key as parameters; a failed start shows the broken picture.
    if (button == button_ && !run_program(item_.path, item_.key)) {
        show_broken();
    }
}

void HandleIcon::load_handle_icon(Properties& properties, WStringView section) {
    load_icon(properties, section);
    bind_child_or_throw(icon_node_, *button_, u"iconnode", nullptr);
}

void HandleIcon::use_skin_picture(KindList kinds_with_picture) {
    icon_node_->set_visible(false);
    const ItemStore* store = ItemStore::instance();
    // "iconnode" stays hidden even when there is no item store, and image's picture is left
    // unchanged.
    if (!store) {
        return;
    }
    const std::vector<WString>& kinds = (store->*kinds_with_picture)();
    if (std::find(kinds.begin(), kinds.end(), kind_) != kinds.end()) {
        Image* picture = nullptr;
        // The child's name joins "image_" and the kind; for example, kind "calc" needs a child
        // "image_calc", and binding throws when it is missing.
        bind_child_or_throw(picture, *button_, u"image_" + kind_, nullptr);
        image_->set_picture(picture->picture);
    }
}

platform::IconHandle HandleIcon::file_icon(ItemStore& store, const WString& path) {
    // A store with no icon for the path yields 0, which callers treat as no handle.
    return store.add_program_icon(path).value_or(0);
}

void HandleIcon::show_broken() {
    icon_node_->set_visible(false);
    show_bad_image();
}

bool HandleIcon::wants_handle() const {
    return icon_node_->visible && !icon_node_->has_icon();
}

void HandleIcon::show_handle(platform::IconHandle handle) {
    icon_node_->set_hicon(handle, false);
    icon_node_->set_visible(true);
}

}  // namespace panemo

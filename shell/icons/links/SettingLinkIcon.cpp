/*
 * Settings links built on HandleIcon and keyed by the item's applet key. The constructor takes the
 * title from the store's setting entry, find_handle replaces the item with that entry once a
 * handle is found, and a tap opens the applet through the control panel. Unlike the other handle
 * icons, the handle is looked up after the children draw.
 */
#include "shell/icons/links/SettingLinkIcon.h"

#include "framework/skin/elements/Text.h"
#include "shell/icons/links/ControlPanel.h"
#include "shell/store/ItemStore.h"

namespace panemo {

SettingLinkIcon::SettingLinkIcon(Properties& properties, const ShellItem& item)
    : HandleIcon(item.kind, item.key, item) {
    load_handle_icon(properties, u"LinkIcon");
    if (kind_ != u"setting") {
        // A kind other than "setting" uses its own skin picture when the store's default status
        // kinds list holds it.
        use_skin_picture(&ItemStore::default_status_kinds);
    }
    if (const ItemStore* store = ItemStore::instance()) {
        // The title is the entry's title for the key, or empty when there is no store.
        item_.title = store->find_setting(item_.key).first.title;
    } else {
        item_.title.clear();
    }
    label_->set_text(item_.title);
}

void SettingLinkIcon::find_handle() {
    const ItemStore* store = ItemStore::instance();
    auto [entry, handle] = store ? store->find_setting(item_.key)
                                 : std::pair<ShellItem, std::optional<platform::IconHandle>>{};
    // An entry with an empty key means no setting was found; that case and a missing handle both
    // show the broken picture.
    if (!entry.key.empty() && handle) {
        item_ = std::move(entry);
        // kind_ and parameter_ follow the entry, so afterwards the icon reports the entry's kind
        // and key rather than the item's.
        kind_ = item_.kind;
        parameter_ = item_.key;
        show_handle(*handle);
    } else {
        show_broken();
    }
    label_->set_text(item_.title);
}

void SettingLinkIcon::draw_content(const Canvas& canvas, Point origin) {
    // The children first: the handle found shows on the next drawing.
    Icon::draw_content(canvas, origin);
    if (wants_handle()) {
        find_handle();
    }
}

void SettingLinkIcon::on_click(Button* button, const ClickEvent&) {
    if (button == button_ && !open_applet(item_.key)) {
        // An applet that cannot be started shows the broken picture.
        show_broken();
    }
}

}  // namespace panemo

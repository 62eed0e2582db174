/*
 * Link icons built on HandleIcon. The constructor picks the skin picture for program kinds, sets
 * the title and, for the SMS program, the unread count. find_handle resolves the shortcut's target
 * and the file's icon on the first drawing that still wants them, and refresh notices keep the
 * count current.
 */
#include "shell/icons/links/LinkIcon.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/Paths.h"
#include "framework/skin/elements/Text.h"
#include "shell/device/DeviceState.h"
#include "shell/icons/SystemIcon.h"
#include "shell/store/ItemStore.h"

namespace panemo {

namespace {

// The file title of the SMS program, whose links show its unread count.
constexpr WStringView kSmsProgramTitle = u"Pellow";

}  // namespace

LinkIcon::LinkIcon(Properties& properties, const ShellItem& item)
    : HandleIcon(item.kind, item.path, item) {
    load_handle_icon(properties, u"LinkIcon");
    if (kind_ != u"link") {
        // A kind other than "link" uses its own skin picture when the store's default programs
        // list holds it; that hides "iconnode", so no handle is looked up.
        use_skin_picture(&ItemStore::default_programs);
    }
    item_.title = file_title(item_.path);
    // Only a link whose file title matches the SMS program's title shows the unread badge.
    unread_badge_ = item_.title == kSmsProgramTitle;
    if (unread_badge_) {
        show_count(unread_sms_count());
    }
    label_->set_text(item_.title);
}

void LinkIcon::find_handle() {
    log_stream() << "link paint friendly_name " << item_.title << "\n";
    ItemStore* store = ItemStore::instance();
    platform::IconHandle handle = 0;
    // A title of "icon", or a missing store, skips the lookup and ends as broken.
    if (item_.title != u"icon" && store) {
        item_.target = store->shortcut_target(item_.path);
        log_stream() << "link paint exe_path " << item_.target << "\n";
        handle = file_icon(*store, item_.path);
    }
    // Both a handle and a non-empty shortcut target are needed; if either is missing, the broken
    // picture shows.
    if (handle != 0 && !item_.target.empty()) {
        show_handle(handle);
    } else {
        show_broken();
    }
}

void LinkIcon::on_document_refresh(const ShellEvent& event) {
    // Only status refreshes matter, and only for icons that show the badge.
    if (event.refresh_status && unread_badge_) {
        show_count(unread_sms_count());
    }
}

}  // namespace panemo

/*
 * Builds and refills one row of the program list. A row shows either a cached icon, for links and
 * settings keyed by path or applet key, or a named picture child of the skin for kinds the item
 * store knows by name. The constructor binds the nodes once and keeps the image's first picture.
 * After that, show resets the row and picks one of the two paths, while bind only sets the tick
 * from the screen's shared flags.
 */
#include "shell/programs/AppletItem.h"

#include <algorithm>

#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/device/RingProfile.h"
#include "shell/icons/SystemIcon.h"
#include "shell/store/ItemStore.h"

namespace panemo {

namespace {

bool holds(const std::vector<WString>& kinds, const WString& kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

AppletItem::AppletItem(Properties& properties, const ShellItem& item,
                       const std::vector<bool>& check_flags)
    : check_flags_(check_flags) {
    load_from_skin_or_throw(properties, u"AppletItem");
    bind_child_or_throw(icon_node_, *this, u"iconnode", nullptr);
    bind_child_or_throw(name_, *this, u"name", nullptr);
    bind_child_or_throw(checked_node_, *this, u"checked", nullptr);
    bind_child_or_throw(image_, *this, u"image", nullptr);
    // Kept before any show so that a reused row can go back to the skin's own picture.
    default_picture_ = image_->picture;
    show(properties, item);
}

void AppletItem::show(Properties& properties, const ShellItem& item) {
    // A kept row may still hold the last item's icon or picture, so all four are reset before one
    // path is chosen.
    icon_ = 0;
    icon_node_->set_hicon(0, false);
    icon_node_->set_visible(true);
    image_->set_picture(default_picture_);
    const WString key = icon_key(item);
    if (key.empty()) {
        show_picture(item.kind);
    } else {
        show_icon(key);
    }
    name_->set_text(properties.translate(item.title));
}

void AppletItem::bind(VList*, const int& index, bool) {
    // An index outside the flags reads as unticked; the flags are the screen's own vector, so
    // ticks set after construction are seen here.
    const bool ticked = index >= 0 && static_cast<size_t>(index) < check_flags_.size() &&
                        check_flags_[static_cast<size_t>(index)];
    checked_node_->set_visible(ticked);
}

WString AppletItem::icon_key(const ShellItem& item) {
    if (item.kind == u"link") {
        return item.path;
    }
    if (item.kind == u"setting") {
        return item.key;
    }
    return WString();
}

WString AppletItem::picture_child(const WString& kind) {
    const ItemStore* store = ItemStore::instance();
    if (!store) {
        return WString();
    }
    // Default programs are checked first; a kind in neither of the store's lists gets no picture
    // child.
    if (holds(store->default_programs(), kind)) {
        return u"image_" + kind;
    }
    if (!holds(store->default_status_kinds(), kind)) {
        return WString();
    }
    if (kind == u"profile") {
        // With ring_profile() returning 2, this names "image_profile2".
        return u"image_profile" + WString(1, static_cast<WChar>(u'0' + ring_profile()));
    }
    return u"image_" + kind;
}

void AppletItem::show_icon(const WString& key) {
    ItemStore* store = ItemStore::instance();
    if (!store) {
        return;
    }
    // From the cache, where every applet's icon is; a program's is loaded
    // into it on the first request.
    icon_ = store->add_program_icon(key).value_or(0);
    icon_node_->set_hicon(icon_, false);
}

void AppletItem::show_picture(const WString& kind) {
    // The icon node is hidden even when no child is found, which leaves "image" on its default
    // picture.
    icon_node_->set_visible(false);
    const WString child = picture_child(kind);
    if (child.empty()) {
        return;
    }
    bind_child_or_throw(image_node_, *this, child, nullptr);
    image_->set_picture(image_node_->picture);
}

}  // namespace panemo

/*
 * Shows one phone contact. The constructor loads the ContactIcon section, binds the hidden
 * "unknown" image and keeps the skin's pictures for later. Drawing reloads the contact whenever
 * image is visible; every path of reload hides image, so the reload runs once until a change
 * notice for this contact shows image again. A tap posts a request to open the contact.
 */
#include "shell/icons/links/ContactIcon.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/pim/ContactsSession.h"
#include "framework/foundation/strings/Numbers.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/tree/Binding.h"
#include "shell/contacts/ContactPhoto.h"
#include "shell/store/ItemStore.h"

namespace panemo {

namespace {

// What the photo is laid on where it does not reach: white, not flagged
// solid.
constexpr uint16_t kPhotoGround = 0xFFDF;

WString contact_id_text(uint32_t id) {
    // The icon's parameter is the id as decimal text; for example, 42 gives "42".
    return format_int(static_cast<int>(id)).wide();
}

}  // namespace

ContactIcon::ContactIcon(Properties& properties, const ShellItem& item)
    : Icon(u"contact", contact_id_text(item.contact.oid)),
      item_(item),
      contact_id_(item.contact.oid) {
    load_icon(properties, u"ContactIcon");
    bind_child_or_throw(unknown_, *button_, u"unknown", nullptr);
    unknown_->set_visible(false);
    // Kept so the unknown picture can be put back after a photo has replaced it.
    unknown_picture_ = unknown_->picture;
    // image's skin picture becomes the stencil that frames the photo.
    stencil_ = image_->picture;
}

ContactIcon::~ContactIcon() = default;

std::optional<Picture> ContactIcon::framed_photo() {
    return framed_contact_photo(*contacts_, contact_id_, stencil_, kPhotoGround);
}

void ContactIcon::show_instead_of_image(bool bad) {
    image_->set_visible(false);
    bad_image_->set_visible(bad);
    unknown_->set_visible(!bad);
}

void ContactIcon::reload() {
    log_stream() << "ContactIcon_paint " << static_cast<int>(contact_id_) << "\n";
    if (!contacts_) {
        // The contacts session is opened on the first reload and reused afterwards.
        contacts_ = std::make_unique<ContactsSession>(nullptr);
    }
    ContactInfo contact;
    contact.oid = contact_id_;
    // A contact that cannot be loaded shows the broken picture.
    if (!contacts_->load_contact(contact)) {
        show_instead_of_image(true);
        return;
    }
    if (const ItemStore* store = ItemStore::instance()) {
        // Without an item store, the name stays as the item had it.
        item_.display_name = store->contact_display_name(contact);
    }
    label_->set_text(item_.display_name);
    if (const std::optional<Picture> photo = framed_photo()) {
        unknown_->set_picture(*photo);
        show_instead_of_image(false);
        return;
    }
    log_stream() << "Contacticon bad 2\n";
    unknown_->set_picture(unknown_picture_);
    // With no photo, the unknown picture shows, or the broken one when the id is 0 or the name is
    // empty.
    show_instead_of_image(contact_id_ == 0 || item_.display_name.empty());
}

void ContactIcon::draw_content(const Canvas& canvas, Point origin) {
    Icon::draw_content(canvas, origin);
    // The children draw first, so whatever reload sets appears on the following drawing.
    if (image_->visible) {
        reload();
    }
}

void ContactIcon::on_click(Button* button, const ClickEvent&) {
    if (button != button_) {
        return;
    }
    ShellEvent event;
    event.open_contact = true;
    event.contact_id = static_cast<int32_t>(contact_id_);
    post_from_centre(event);
}

void ContactIcon::on_document_refresh(const ShellEvent& event) {
    if (event.contact_changed && event.contact_id == static_cast<int32_t>(contact_id_)) {
        // Showing image again is what makes the next drawing reload; notices for other contacts
        // are ignored.
        image_->set_visible(true);
    }
}

}  // namespace panemo

#include "shell/contacts/ContactItem.h"

#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/contacts/ContactPhoto.h"
#include "shell/store/ItemStore.h"
#include "shell/store/ShellItem.h"

namespace panemo {

namespace {

// What the photo is laid on where it does not reach.
constexpr uint16_t kPhotoGround = 0x0000;

}  // namespace

ContactItem::ContactItem(Properties& properties, const ShellItem& contact,
                         const std::vector<bool>* check_flags, ContactPhotoRoom& photo_room)
    : check_flags_(check_flags), photo_room_(photo_room) {
    load_from_skin_or_throw(properties, u"ContactItem");
    bind_child_or_throw(image_, *this, u"image", nullptr);
    bind_child_or_throw(checked_, *this, u"checked", nullptr);
    bind_child_or_throw(name_, *this, u"name", nullptr);
    placeholder_ = image_->picture;
    // Made with the row, so that binding it to any contact later makes
    // nothing (a row that could not make them tries again at a photo).
    size_framed_photo(photo_, placeholder_.size());
    show(contact);
}

void ContactItem::show(const ShellItem& contact) {
    ItemStore* store = ItemStore::instance();
    if (store) {
        store->contact_display_name(contact.contact, name_buffer_);
        name_->set_text(name_buffer_);
    } else {
        name_->set_text(contact.display_name);
    }
    // The image takes an equal picture for unchanged pixels: it lets go of
    // the kept photo before its pixels are framed again, and sees it anew.
    image_->set_picture(placeholder_);
    if (store && frame_contact_photo(store->contacts_session(), contact.contact.oid, placeholder_,
                                     kPhotoGround, photo_room_, photo_)) {
        image_->set_picture(photo_.picture);
    }
}

void ContactItem::reserve_name(size_t length) {
    name_buffer_.reserve(length);
    name_->text.reserve(length);
    // A row made ahead and never drawn has not made its line yet.
    name_->lines.reserve(1);
}

void ContactItem::prepare_name_glyphs(WStringView characters) const {
    name_->font.prepare_glyphs(characters);
}

void ContactItem::bind(VList*, const int& index, bool) {
    const bool ticked = check_flags_ && index >= 0 &&
                        static_cast<size_t>(index) < check_flags_->size() &&
                        (*check_flags_)[static_cast<size_t>(index)];
    checked_->set_visible(ticked);
}

}  // namespace panemo

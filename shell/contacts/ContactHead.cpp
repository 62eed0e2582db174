/*
 * Builds the contact card's head row once, in the constructor. It binds the skin's children,
 * frames the contact's photo under the skin's placeholder, and fills in the names and the company.
 */
#include "shell/contacts/ContactHead.h"

#include <optional>

#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/contacts/ContactPhoto.h"
#include "shell/contacts/FormContact.h"
#include "shell/store/ItemStore.h"

namespace panemo {

namespace {

// What the photo is laid on where it does not reach.
constexpr uint16_t kPhotoGround = 0x0000;

}  // namespace

ContactHead::ContactHead(FormContact& form) : form_(form) {
    load_from_skin_or_throw(form_.skin_properties(), u"ContactHead");
    bind_child_or_throw(firstname_, *this, u"firstname", nullptr);
    bind_child_or_throw(lastname_, *this, u"lastname", nullptr);
    bind_child_or_throw(company_, *this, u"company", nullptr);
    bind_child_or_throw(photo_, *this, u"photo", nullptr);
    // Taken before set_picture below replaces the image's picture.
    placeholder_ = photo_->picture;
    selectable = false;

    const ContactInfo& contact = form_.contact();
    ItemStore* store = ItemStore::instance();
    std::optional<Picture> framed;
    // With no item store, or with oid 0, no photo is looked up and the placeholder shows.
    if (store && contact.oid != 0) {
        framed = framed_contact_photo(store->contacts_session(), contact.oid, placeholder_,
                                      kPhotoGround);
    }
    // Name order 1 puts the last name in "firstname"; any other order, or no store, keeps the
    // first name first.
    const bool last_first = store && store->name_order() == 1;
    firstname_->set_text(last_first ? contact.last_name : contact.first_name);
    lastname_->set_text(last_first ? contact.first_name : contact.last_name);
    company_->set_text(contact.company);
    photo_->set_picture(framed ? *framed : placeholder_);
}

}  // namespace panemo

#pragma once

#include "framework/foundation/drawing/Picture.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "shell/PanemoNamespace.h"

namespace skin {
class Image;
class Text;
}  // namespace skin

namespace panemo {

class FormContact;

// The contact card's first row (section "ContactHead"): the photo cut by the
// skin's placeholder, or the placeholder alone for a contact without one,
// then the names in the item store's name order and the company. Built
// whole for the contact the card shows; binding changes nothing.
class ContactHead : public ListItem {
public:
    // kelmon::NodeNotFoundInSkin without the section, kelmon::NodeNotFound
    // without "firstname", "lastname", "company" or "photo".
    explicit ContactHead(FormContact& form);

    Image* photo() const { return photo_; }
    const Picture& placeholder() const { return placeholder_; }

private:
    FormContact& form_;
    Text* firstname_{nullptr};
    Text* lastname_{nullptr};
    Text* company_{nullptr};
    Image* photo_{nullptr};
    // The picture the skin gives "photo": the stencil, and what shows
    // without a photo.
    Picture placeholder_;
};

}  // namespace panemo

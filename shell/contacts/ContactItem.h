#pragma once

#include <cstddef>
#include <vector>

#include "framework/foundation/drawing/Picture.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "shell/PanemoNamespace.h"
#include "shell/contacts/ContactPhoto.h"

namespace skin {
class Image;
class Node;
class Properties;
class Text;
}  // namespace skin

namespace panemo {

struct ShellItem;

// A row of the contacts list (skin section "ContactItem"): the contact's
// photo cut by the skin's placeholder in "image" (the placeholder itself
// when there is no photo), its name in "name" and the tick "checked", shown
// while the screen's flag of the row's index is set.
class ContactItem : public ListItem {
public:
    // Loads the section (kelmon::NodeNotFoundInSkin) and binds its children
    // (kelmon::NodeNotFound). check_flags and photo_room are the screen's,
    // not owned; the room is where every row reads and decodes its photos.
    ContactItem(Properties& properties, const ShellItem& contact,
                const std::vector<bool>* check_flags, ContactPhotoRoom& photo_room);

    // Shows another contact (a row the list kept): its name and photo.
    void show(const ShellItem& contact);
    // Makes room for names of up to that many characters, and for the line
    // the name is drawn on, so that showing any contact's name allocates
    // nothing.
    void reserve_name(size_t length);
    // Renders the glyphs of the characters in the name's font ahead, so
    // that no frame drawing a name renders one.
    void prepare_name_glyphs(WStringView characters) const;

    void bind(VList* list, const int& index, bool fresh) override;

    const Picture& placeholder() const { return placeholder_; }

private:
    Node* checked_{nullptr};
    Image* image_{nullptr};
    Text* name_{nullptr};
    const std::vector<bool>* check_flags_{nullptr};
    ContactPhotoRoom& photo_room_;
    Picture placeholder_;
    // Kept between binds so that showing another contact reuses their room.
    WString name_buffer_;
    FramedPhoto photo_;
};

}  // namespace panemo

#pragma once

#include "framework/platform/text/WString.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "framework/skin/tree/Color.h"
#include "sms/PellowNamespace.h"
#include "sms/recipients/ContactRecord.h"

namespace skin {
class Node;
class RichText;
}  // namespace skin

namespace pellow {

class FormContacts;

// A row of the recipients screen (skin section "ContactItem"): the name in
// "title" and the number with its kind in "number", the filter's letters in
// the colour of the section "filtered_color" and the kind in that of
// "type_color". A contact's further numbers show only their number line.
// In multiple choice "checkbox_place" holds the open conversation's party
// ("active") or a tick for each chosen recipient ("checkbox").
class ContactItem : public ListItem {
public:
    explicit ContactItem(FormContacts& form);

    // Loads the section on first binding (kelmon::NodeNotFoundInSkin, and
    // kelmon::NodeNotFound for a missing child), then shows the row's record.
    void bind(VList* list, const int& index, bool fresh) override;

    // Shows text in the rich text, the part [start, start + length) in the
    // highlight colour; the whole text plainly when start is npos.
    static void show_highlighted(RichText& rich, const WString& text, size_t start, size_t length,
                                 Color highlight);

    int row() const { return row_; }
    const ContactRecord& record() const { return record_; }
    bool same_contact() const { return same_contact_; }
    Color filtered_color() const { return filtered_color_; }
    Color type_color() const { return type_color_; }

private:
    void load_skin();
    void show_record();

    FormContacts& form_;
    int row_{-1};
    ContactRecord record_;
    bool multiple_{true};
    bool same_contact_{false};
    const WString* filter_{nullptr};
    RichText* title_{nullptr};
    RichText* number_{nullptr};
    Node* active_{nullptr};
    Node* checkbox_{nullptr};
    Node* checkbox_place_{nullptr};
    Color filtered_color_{0, 0, 0, 255};
    Color type_color_{0, 0, 0, 255};
};

}  // namespace pellow

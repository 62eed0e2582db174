#pragma once

#include <cstdint>

#include "framework/foundation/pim/ContactField.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "shell/PanemoNamespace.h"

namespace skin {
class Button;
class MultiNode;
class Text;
}  // namespace skin

namespace panemo {

class FormContact;

// A row of the contact card (section "ContactFieldElement"): the icon of the
// field's group in "iconsN" and "iconsP", the value in "big", the type's
// translated name in "small", the "action" button (call, write, open) and,
// on phone numbers, the "sms" button. A button that ran something closes
// the card.
class ContactFieldElement : public ListItem, public ButtonListener {
public:
    // The group of types the card has no icon for; the multinodes' state 7.
    static constexpr int kHiddenGroup = 7;

    // The icon group of a field type: 0 the mobile number, 1 the other
    // numbers, 2 the e-mail addresses, 3 the web page, kHiddenGroup the rest.
    static constexpr int icon_group(ContactFieldType type) {
        const auto number = static_cast<int32_t>(type);
        if (number == 0) {
            return 0;
        }
        if (number >= 1 && number <= 8) {
            return 1;
        }
        if (number >= 9 && number <= 11) {
            return 2;
        }
        return number == 12 ? 3 : kHiddenGroup;
    }

    // kelmon::NodeNotFoundInSkin without the section, kelmon::NodeNotFound
    // without one of its children.
    explicit ContactFieldElement(FormContact& form);

    // Shows the field of the card's row index.
    void bind(VList* list, const int& index, bool fresh) override;
    void on_click(Button* button, const ClickEvent& event) override;

    Button* sms_button() const { return sms_; }
    Button* action_button() const { return action_; }

private:
    FormContact& form_;
    Text* big_{nullptr};
    Text* small_{nullptr};
    MultiNode* icons_n_{nullptr};
    MultiNode* icons_p_{nullptr};
    Button* sms_{nullptr};
    Button* action_{nullptr};
};

}  // namespace panemo

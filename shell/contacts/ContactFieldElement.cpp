/*
 * A contact-card row bound to one field. The constructor binds the skin's texts, icon multinodes
 * and buttons once. bind looks up the row's field through the card and shows its icon group,
 * value, translated type name and, for phone numbers only, the sms button. on_click runs the
 * action the field's kind calls for and then closes the card.
 */
#include "shell/contacts/ContactFieldElement.h"

#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/contacts/FormContact.h"
#include "shell/launch/ProgramLaunch.h"

namespace panemo {

namespace {

// The icons only show the field's group; the row's buttons take the presses.
MultiNode* bind_icons(Node& row, const WString& id) {
    MultiNode* icons = nullptr;
    bind_child_or_throw(icons, row, id, nullptr);
    // With the listener cleared and the node disabled, the presses go to the row's buttons.
    icons->multinode_listener = nullptr;
    icons->set_enabled(false);
    return icons;
}

}  // namespace

ContactFieldElement::ContactFieldElement(FormContact& form) : form_(form) {
    load_from_skin_or_throw(form_.skin_properties(), u"ContactFieldElement");
    bind_child_or_throw(big_, *this, u"big", nullptr);
    bind_child_or_throw(small_, *this, u"small", nullptr);
    icons_n_ = bind_icons(*this, u"iconsN");
    icons_p_ = bind_icons(*this, u"iconsP");
    bind_button_or_throw(sms_, *this, u"sms", this);
    bind_button_or_throw(action_, *this, u"action", this);
    selectable = false;
}

void ContactFieldElement::bind(VList*, const int& row, bool) {
    const ContactField* field = form_.field_of_row(row);
    // A row with no field keeps whatever it showed before.
    if (!field) {
        return;
    }
    const int group = icon_group(field->type);
    for (MultiNode* icons : {icons_n_, icons_p_}) {
        // Both multinodes take the same group with sub-state 0; a type of 10, for example, gives
        // group 2.
        icons->set_state(group, 0);
        icons->set_visible_with_animation(true);
    }
    big_->set_text(field->value);
    small_->set_text(form_.skin_properties().translate(field->type_name()));
    sms_->set_visible(field->kind == ContactFieldKind::PHONE);
}

void ContactFieldElement::on_click(Button* button, const ClickEvent&) {
    const ContactField* field = form_.field_of_row(index);
    if (!field) {
        return;
    }
    if (button == sms_) {
        send_sms(field->value);
    } else if (button != action_) {
        return;
    } else if (field->kind == ContactFieldKind::PHONE) {
        call_number(field->value);
    } else if (field->kind == ContactFieldKind::EMAIL) {
        send_email(field->value);
    } else if (field->kind == ContactFieldKind::WEB) {
        open_link(field->value);
    } else {
        return;
    }
    form_.close();
}

}  // namespace panemo

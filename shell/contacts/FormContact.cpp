/*
 * Shows one contact as a modal popup list. show copies the contact, sorts its fields by type and
 * builds order_, which maps each list row to the head row or to a field index. The list then asks
 * create_item for each row, and a field row finds its field through field_of_row. load binds the
 * back button, list and photo nodes from the skin. close takes the card down, and store events
 * close it on the lock or drop it when its contact is removed.
 */
#include "shell/contacts/FormContact.h"

#include <algorithm>

#include "framework/foundation/app/Application.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/app/ZoomAnimation.h"
#include "shell/contacts/ContactFieldElement.h"
#include "shell/contacts/ContactHead.h"
#include "shell/store/ItemStore.h"

namespace panemo {

namespace {

constexpr WStringView kSection = u"FormContact";

}  // namespace

FormContact::FormContact(Properties& properties) : Form(properties) {
    lifecycle_.load_timed(properties, "FormContact", ScreenLifecycle::TimedUntil::Pump);
}

void FormContact::reload_skin(Properties& properties) {
    load(properties);
}

void FormContact::load(Properties& properties) {
    load_from_skin_or_throw(properties, kSection);
    btn_back_ = nullptr;
    bind_button_or_throw(btn_back_, *this, u"btnBack", this);
    bind_child_or_throw(list_, *this, u"List", nullptr);
    // The list builds its rows through this form's create_item from here on.
    list_->set_provider(this);
    bind_child_or_throw(photo_, *this, u"photo", nullptr);
    // A hidden card is left empty here; its next show resets the list to the new order.
    if (shown_) {
        list_->reset(static_cast<int>(order_.size()));
    }
}

void FormContact::show(const ContactInfo& contact, Point point) {
    contact_ = contact;
    // Row 0 is always the head, because the order is rebuilt from this single entry on each show.
    order_.assign(1, kHeadRow);
    std::vector<ContactField>& fields = contact_.fields;
    if (!fields.empty()) {
        // Fields of one type keep no particular order between them.
        std::sort(fields.begin(), fields.end(), [](const ContactField& a, const ContactField& b) {
            return static_cast<int32_t>(a.type) < static_cast<int32_t>(b.type);
        });
        // The first field always has a row, even one of a kind the card
        // has no icon for; later ones only when they have an icon.
        order_.push_back(0);
        // For example, with three sorted fields where the second has no icon group, the order
        // becomes {kHeadRow, 0, 2}, giving three rows.
        for (size_t i = 1; i < fields.size(); ++i) {
            if (ContactFieldElement::icon_group(fields[i].type) !=
                ContactFieldElement::kHiddenGroup) {
                order_.push_back(static_cast<int32_t>(i));
            }
        }
    }
    list_->reset(static_cast<int>(order_.size()));
    // Each show replaces the animation, starting the zoom at the new tap point.
    animation = std::make_unique<ZoomAnimation>(point);
    shown_ = true;
    if (Application* app = Application::instance()) {
        app->add_modal_form(this, true, true);
    }
}

void FormContact::close() {
    shown_ = false;
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
}

void FormContact::forget_contact() {
    close();
    // After this, field_of_row answers null for every row and the list shows no rows.
    contact_ = ContactInfo{};
    order_.clear();
    list_->reset(0);
}

void FormContact::on_document_refresh(const ShellEvent& event) {
    if (event.lock_engaged) {
        close();
    }
    // A card whose contact_.oid is 0 never matches an event; the oid is cast to the event's 32-bit
    // id before comparing.
    if (event.contact_changed && contact_.oid != 0 &&
        event.contact_id == static_cast<int32_t>(contact_.oid)) {
        // A change of a contact the store no longer holds is its removal.
        const ItemStore* store = ItemStore::instance();
        // Without a store nothing is dropped.
        if (store && !store->contacts().contains(event.contact_id)) {
            forget_contact();
        }
    }
}

void FormContact::on_click(Button* button, const ClickEvent&) {
    if (button == btn_back_) {
        close();
    }
}

void FormContact::create_item(std::unique_ptr<ListItem>& out, VList* list, int index) {
    // Outside the order, out is left as it came.
    if (index < 0 || index >= static_cast<int>(order_.size())) {
        return;
    }
    // The head is made new each time, while field rows are taken from the list's reusable rows
    // when it has one.
    if (order_[static_cast<size_t>(index)] == kHeadRow) {
        out = std::make_unique<ContactHead>(*this);
        return;
    }
    // reuse_row yields null when there is no row to reuse, so a new field row is made instead.
    out = list->reuse_row<ContactFieldElement>();
    if (!out) {
        out = std::make_unique<ContactFieldElement>(*this);
    }
}

void FormContact::on_select(VList*, const int&) {}

const ContactField* FormContact::field_of_row(int index) const {
    if (index < 0 || index >= static_cast<int>(order_.size())) {
        return nullptr;
    }
    // Two checks apply: the row must be inside the order, then its entry must index a field.
    // kHeadRow (-3) fails the second check and gives null.
    const int32_t entry = order_[static_cast<size_t>(index)];
    if (entry < 0 || entry >= static_cast<int32_t>(contact_.fields.size())) {
        return nullptr;
    }
    return &contact_.fields[static_cast<size_t>(entry)];
}

}  // namespace panemo

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/foundation/core/Point.h"
#include "framework/foundation/pim/ContactInfo.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "shell/PanemoNamespace.h"
#include "shell/store/ShellEvent.h"

namespace skin {
class Button;
class Node;
class Properties;
class VList;
}  // namespace skin

namespace panemo {

// The contact card: a popup over the home screen with the contact's photo
// and names, then a row per phone number, e-mail address and web page, each
// with its action; any action closes the card.
class FormContact : public Form,
                    public DocumentListener<ShellEvent>,
                    public VListItemProvider,
                    public ButtonListener {
public:
    // The skin node's own load stays callable beside this form's.
    using Form::load;

    // The entry of the row order that stands for the head row.
    static constexpr int32_t kHeadRow = -3;

    explicit FormContact(Properties& properties);
    FormContact(const FormContact&) = delete;
    FormContact& operator=(const FormContact&) = delete;

    // Shows a copy of the contact, zooming from the tap point.
    void show(const ContactInfo& contact, Point point);
    bool shown() const { return shown_; }
    // Takes the card off the screen through its transition.
    void close();

    // Loads the screen's section again and binds its nodes.
    void reload_skin(Properties& properties) override;
    // Closes on the lock, and when the contact shown is removed.
    void on_document_refresh(const ShellEvent& event) override;
    // The back button.
    void on_click(Button* button, const ClickEvent& event) override;
    // The head row for the head entry of the order, a field row otherwise;
    // no row outside the order.
    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    // The field rows are bound again; the head is made for its contact.
    bool reuses_rows() const override { return true; }
    // Rows act through their buttons only.
    void on_select(VList* list, const int& index) override;

    // The contact shown, its fields sorted by type.
    const ContactInfo& contact() const { return contact_; }
    // One entry a row: kHeadRow, or the index of a field of the contact.
    const std::vector<int32_t>& order() const { return order_; }
    // The field the row shows; null for the head row and outside the order.
    const ContactField* field_of_row(int index) const;

    Button* back_button() const { return btn_back_; }
    VList* list() const { return list_; }

private:
    void load(Properties& properties);
    // Closes the card for a contact that is gone and drops every copy of it.
    void forget_contact();

    bool shown_{false};
    Button* btn_back_{nullptr};
    VList* list_{nullptr};
    std::vector<int32_t> order_;
    ContactInfo contact_;
    // Bound so that every skin keeps it; the card draws nothing into it.
    Node* photo_{nullptr};
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace panemo

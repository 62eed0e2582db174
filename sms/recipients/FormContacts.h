#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/platform/text/WString.h"
#include "framework/skin/elements/AlphabetRuler.h"
#include "framework/skin/elements/AlphabetRulerListener.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/EditListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "sms/PellowNamespace.h"
#include "sms/recipients/ContactRecord.h"

namespace skin {
class Button;
class Edit;
class Text;
class VList;
}  // namespace skin

namespace pellow {

class ChatStore;
class MainScreen;

// The recipients screen (skin section "FormContacts"): the contacts index
// narrowed by a filter field, with an alphabet ruler beside it. In multiple
// choice a tap ticks or unticks a recipient of the message being written
// (the open conversation's own party stays ticked); in single choice a tap
// hands the party to the conversation list and closes the screen. A filter
// that is a phone number offers the number button of the mode ("btnAdd" in
// multiple, "btnWrite" in single choice) to take the number as typed.
//
// The rows are positions into the index, which a contact change rebuilds
// or reorders: the rows are built again whenever the index has moved on
// since they were made, so a row never names another record.
class FormContacts : public Form,
                     public VListItemProvider,
                     public ButtonListener,
                     public EditListener,
                     public AlphabetRulerListener {
public:
    FormContacts(Properties& properties, ChatStore& store, MainScreen& main);

    // Multiple choice (true) or single choice; empties the filter.
    void set_mode(bool multiple);
    // The rows for the filter, the title of the mode, the ruler's letters;
    // the number buttons and the ruler's hint hidden.
    void refresh();
    // The index positions of the records the filter lets through, in index
    // order.
    void rebuild_rows();

    // Where a filter matches: in the lower-case name at the start of a word,
    // in the lower-case number anywhere. npos without a match or filter.
    static size_t find_in_name(WStringView name, WStringView filter);
    static size_t find_in_number(WStringView number, WStringView filter);
    // The text a record is listed and ruled by: its name, else its number.
    static const WString& display_text(const ContactRecord& record);

    // What the rows show. Null for a row the screen no longer has.
    const ContactRecord* record_at(int row) const;
    // The row's record belongs to the same contact as the row above.
    bool same_contact(int row) const;
    // The record is the open conversation's party.
    bool is_current(const ContactRecord& record) const;
    bool multiple() const { return multiple_; }
    const WString& filter() const { return filter_; }
    const std::vector<int32_t>& rows() const { return rows_; }
    ChatStore& store() { return store_; }
    AlphabetRuler& ruler() { return ruler_; }
    // The number button of the current mode.
    Button* number_button() const { return multiple_ ? btn_add_ : btn_write_; }

    // Loads "FormContacts" (kelmon::NodeNotFoundInSkin) and binds its
    // children (kelmon::NodeNotFound).
    void reload_skin(Properties& properties) override;
    // The rows follow the index before anything of the frame uses them.
    void tick(double seconds) override;
    // Backspace takes the filter's last character.
    bool on_key(const KeyEvent& event) override;

    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    bool reuses_rows() const override { return true; }
    void on_select(VList* list, const int& index) override;
    void on_click(Button* button, const ClickEvent& event) override;
    void on_change(Edit* edit) override;
    void on_letter(AlphabetRuler* ruler, const RulerChoice& choice) override;

private:
    // Rows built again when the index moved on; true when they were.
    bool follow_index();
    // The list and the ruler take the current rows.
    void show_rows();
    void use_number();
    void close_screen();
    void remove_screen();

    ChatStore& store_;
    MainScreen& main_;
    Text* title_{nullptr};
    VList* list_{nullptr};
    Edit* edit_{nullptr};
    Button* btn_close_{nullptr};
    Button* btn_write_{nullptr};
    Button* btn_add_{nullptr};
    Node* hint_{nullptr};
    AlphabetRuler ruler_;
    std::vector<int32_t> rows_;
    // The index's revision the rows were built from.
    uint64_t rows_revision_{0};
    WString filter_;
    bool multiple_{true};
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace pellow

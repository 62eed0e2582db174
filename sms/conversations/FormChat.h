#pragma once

#include <memory>
#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/EditListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "framework/skin/menus/SoftkeyMenuListener.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "sms/PellowNamespace.h"
#include "sms/conversations/ChatEvent.h"
#include "sms/conversations/PreparedRows.h"

namespace skin {
class Button;
class Edit;
class Text;
class VList;
}  // namespace skin

namespace pellow {

class Chat;
class ChatStore;
class FormLink;
class MainScreen;

// The conversation screen (section "FormChat"): the messages of one
// conversation in a kinetic list, its party in the title, the entry with a
// live count of SMS parts and characters left, and the buttons and menus to
// send, add recipients, call back, show the party, insert a contact or a
// template, and forward, resend or delete messages. A sent message reaches
// the list through the store's next reading of the folders.
class FormChat : public Form,
                 public DocumentListener<ChatEvent>,
                 public ButtonListener,
                 public SoftkeyMenuListener,
                 public EditListener,
                 public VListItemProvider {
public:
    // What a text costs: the parts it is sent in and the characters they hold.
    struct SmsSize {
        int parts{1};
        int capacity{0};
        bool operator==(const SmsSize&) const = default;
    };

    // Loads the screen (kelmon::NodeNotFoundInSkin, kelmon::NodeNotFound).
    FormChat(Properties& properties, ChatStore& store, MainScreen& main);
    // Where the link dialog's class is whole.
    ~FormChat() override;

    // Shows the conversation (owned by the store): its entry and messages.
    void set_chat(Chat* chat);
    // The title, the list of messages and the "Copy" line of the other
    // recipients.
    void refresh();
    // The entry takes a forwarded or inserted text from the store, else the
    // conversation's unsent text.
    void load_entry();
    // Clears the recipients, leaves the form stack and forgets the
    // conversation.
    void close();
    // The parts and characters left for the entry's text in "symbols".
    void update_counter();
    // Sends the entry to every flagged recipient through the Outbox.
    void send();
    // Takes the open conversation out of the store's list.
    void delete_chat();

    // Whether every character is one of the 7-bit alphabet's (with its
    // extension table), each of which counts as one.
    static bool is_seven_bit(WStringView text);
    static SmsSize sms_size(WStringView text);

    Chat* chat() const { return chat_; }
    SoftkeyMenu& menu() { return menu_; }
    FormLink& link() { return *link_; }
    Edit& edit() { return *edit_; }
    VList& list() { return *list_; }
    int selected_message() const { return selected_; }
    // Whether the open conversation's rows are prepared.
    bool rows_prepared() const { return prepared_rows_.done(); }

    // Loads "FormChat" and binds its children; the open conversation shows
    // again.
    void reload_skin(Properties& properties) override;
    // The scroll bar follows the list. After a conversation opens, once the
    // list shows its first rows, each tick takes a step of the preparation
    // of its rows (see PreparedRows), and asks for the next tick until it is
    // done.
    void tick(double seconds) override;
    // Backspace takes the entry's last character.
    bool on_key(const KeyEvent& event) override;
    // Typed characters go to the end of the entry.
    bool on_text_input(const WString& text) override;

    void on_document_refresh(const ChatEvent& event) override;
    void on_click(Button* button, const ClickEvent& event) override;
    void on_drag(Button* button, DragEvent& event) override;
    void fill_menu(void* context, const WString& name, WString& caption,
                   std::vector<MenuItem>& items) override;
    void on_change(Edit* edit) override;
    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    bool reuses_rows() const override { return true; }
    // A message's menu.
    void on_select(VList* list, const int& index) override;

private:
    void bind_children();
    Button* bind_button(Node& root, const WString& name);
    void refresh_title();
    void refresh_copy_line();
    void update_scroll_bar();
    void chat_items(std::vector<MenuItem>& items) const;
    bool run_chat_command(const WString& name);
    bool run_message_command(const WString& name);
    void delete_selected_message();
    void on_message_appended(int index);
    void on_link_button(const Button* button);

    SoftkeyMenu menu_;
    Text* title_{nullptr};
    Text* type_{nullptr};
    Text* symbols_{nullptr};
    VList* list_{nullptr};
    Edit* edit_{nullptr};
    Button* close_{nullptr};
    Button* title_button_{nullptr};
    Button* copy_{nullptr};
    Button* menu_button_{nullptr};
    Button* send_{nullptr};
    Node* list_offset_{nullptr};
    Node* scroll_{nullptr};
    Button* scroll_button_{nullptr};
    Node* scroll_indicator_{nullptr};
    std::unique_ptr<FormLink> link_;
    // Rows made ahead for the open conversation.
    PreparedRows prepared_rows_;
    int selected_{-1};
    double scroll_target_{-1.0};
    Chat* chat_{nullptr};
    ChatStore& store_;
    MainScreen& main_;
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace pellow

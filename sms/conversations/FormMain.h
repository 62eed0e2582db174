#pragma once

#include <memory>
#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/foundation/scheduler/Timer.h"
#include "framework/foundation/scheduler/TimerListener.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/menus/SkinChoiceMenu.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "framework/skin/menus/SoftkeyMenuListener.h"
#include "framework/skin/screens/AboutContainer.h"
#include "framework/skin/tree/Form.h"
#include "sms/PellowNamespace.h"
#include "sms/app/MainScreen.h"
#include "sms/conversations/ChatEvent.h"

namespace skin {
class Button;
class VList;
}  // namespace skin

namespace pellow {

class Chat;
class ChatItem;
class ChatStore;
class FormChat;
class FormContacts;
class FormTemplates;
class MessageDialog;

// The conversation list (section "FormMain"): one row a conversation, the
// most recently active on top, following every change of the store. It owns
// the program's other screens and carries the main menu.
class FormMain : public Form,
                 public MainScreen,
                 public DocumentListener<ChatEvent>,
                 public ButtonListener,
                 public SoftkeyMenuListener,
                 public VListItemProvider,
                 public TimerListener {
public:
    static constexpr const WChar* kMainMenu = u"MainMenu";
    // Where "Alerts" is kept, and where the contacts program keeps its
    // name order.
    static constexpr const WChar* kSortingKey = u"HKEY_CURRENT_USER\\Software\\Ostrel\\Lumadex";

    // Registers with the store (which must exist), then loads the skin.
    FormMain(Properties& properties, ChatStore& store);
    ~FormMain() override;
    FormMain(const FormMain&) = delete;
    FormMain& operator=(const FormMain&) = delete;

    // Loads "FormMain" (kelmon::NodeNotFoundInSkin), binds "btnNew",
    // "btnMenu" and "list" (kelmon::NodeNotFound), makes the owned screens
    // anew and starts the list over with every conversation.
    void reload_skin(Properties& properties) override;

    // MainScreen.
    void show_contacts(bool multiple) override;
    void show_templates(int mode) override;
    void choose_contact(const ContactRecord& record) override;
    void open_chat(const ContactRecord& record) override;
    void refresh_chat() override;
    void load_chat_entry() override;

    void on_document_refresh(const ChatEvent& event) override;
    void on_click(Button* button, const ClickEvent& event) override;
    void fill_menu(void* context, const WString& name, WString& caption,
                   std::vector<MenuItem>& items) override;
    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    bool reuses_rows() const override { return true; }
    void on_select(VList* list, const int& index) override;
    // Tells the store's listeners of the conversations the list dropped.
    void on_timer(Timer* timer) override;

    // The row of conversation `index`, or null when none of its messages
    // can be read any more: it is then erased from the store, the list
    // (which asked) drops the row itself, and the other listeners hear of
    // it once the request is answered.
    std::unique_ptr<ChatItem> make_row(int index);

    VList* list() const { return list_; }
    Button* new_button() const { return btn_new_; }
    Button* menu_button() const { return btn_menu_; }
    SoftkeyMenu& menu() { return menu_; }
    AboutContainer& about() { return about_; }
    FormChat& chat_form() { return *chat_; }
    FormContacts& contacts_form() { return *contacts_; }
    FormTemplates& templates_form() { return *templates_; }
    MessageDialog& message_dialog() { return *message_; }
    // The text the message dialog was last given.
    const WString& dialog_text() const { return dialog_text_; }

private:
    void main_items(std::vector<MenuItem>& items) const;
    void run_command(const WString& name);
    void export_chats();
    void open_help();
    // Marks the conversation read and takes the index record's name; true
    // when either changed it.
    bool catch_up(Chat& chat, const ContactRecord& indexed);
    WString contact_text(const ContactRecord& record);

    ChatStore& store_;
    SoftkeyMenu menu_;
    AboutContainer about_;
    SkinChoiceMenu skin_choice_;
    Button* btn_new_ = nullptr;
    Button* btn_menu_ = nullptr;
    VList* list_ = nullptr;
    std::unique_ptr<FormChat> chat_;
    std::unique_ptr<FormContacts> contacts_;
    std::unique_ptr<FormTemplates> templates_;
    std::unique_ptr<MessageDialog> message_;
    WString dialog_text_;
    // Rows the list dropped whose removal the other listeners have not
    // heard of yet, and whether this form is telling them now.
    // The conversation stays alive until they heard of it.
    struct DroppedRow {
        int index;
        std::unique_ptr<Chat> chat;
    };
    Timer removal_timer_{this};
    std::vector<DroppedRow> dropped_rows_;
    bool announcing_ = false;
};

}  // namespace pellow

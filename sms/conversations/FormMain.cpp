/*
 * Runs the conversation list and routes navigation between the program's screens. Each skin load
 * builds new chat, contacts, templates and message screens, and this form pushes them as modal
 * forms. Store events add, refresh or remove list rows. open_chat is the one path into a
 * conversation, from a picked contact or a list row: it finds or adds the Chat in the store and
 * hands it to the chat screen. make_row builds rows on demand; when it must drop a conversation,
 * the Chat waits in dropped_rows_ until the timer tells the other listeners, and announcing_ tells
 * this form's own handler that its list dropped the row already.
 */
#include "sms/conversations/FormMain.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/menus/MenuRow.h"
#include "framework/skin/tree/Binding.h"
#include "sms/app/MessageDialog.h"
#include "sms/conversations/ChatItem.h"
#include "sms/conversations/FormChat.h"
#include "sms/recipients/FormContacts.h"
#include "sms/recipients/NumberRules.h"
#include "sms/store/ChatStore.h"
#include "sms/templates/FormTemplates.h"

namespace pellow {

namespace {

constexpr const WChar* kProgramName = u"Pellow";
constexpr const WChar* kVersion = u"1.16";
constexpr const WChar* kRowKind = u"MenuElement";
constexpr const WChar* kCancelKind = u"MenuElementCancel";
constexpr const WChar* kButtonBarKind = u"MenuElement4Buttons";

// The second string of the row starts empty, and the kind stays empty unless one is passed.
MenuItem row(WStringView name, WStringView kind = {}) {
    MenuItem item{WString(name), WString()};
    item.kind = kind;
    return item;
}

// Puts the form on the application's modal stack, as a popup when asked; with no application
// instance nothing happens.
void push_form(FormNode& form, bool popup) {
    if (Application* app = Application::instance()) {
        app->add_modal_form(&form, popup, true);
    }
}

}  // namespace

// The menu's context is &menu_, which fill_menu checks against. reload_skin runs last so that
// store_ and the menus exist before the owned screens, which take store_ and *this, are made.
FormMain::FormMain(Properties& properties, ChatStore& store)
    : Form(properties),
      store_(store),
      menu_(&menu_, properties, this, u"Menu", kRowKind),
      about_(properties, this, kVersion),
      skin_choice_(properties, kProgramName, kCancelKind) {
    reload_skin(properties);
}

FormMain::~FormMain() {
    // The timer is cancelled first so that on_timer cannot run while the form is being torn down.
    // Then the owned screens, the menu and this form leave the modal stack before the members that
    // own them are destroyed.
    removal_timer_.cancel();
    if (Application* app = Application::instance()) {
        for (FormNode* form :
             {static_cast<FormNode*>(chat_.get()), static_cast<FormNode*>(contacts_.get()),
              static_cast<FormNode*>(templates_.get()), static_cast<FormNode*>(message_.get()),
              static_cast<FormNode*>(&menu_), static_cast<FormNode*>(this)}) {
            app->remove_modal_form(form, false);
        }
    }
}

void FormMain::reload_skin(Properties& properties) {
    load_from_skin_or_throw(properties, u"FormMain");
    btn_new_ = nullptr;
    btn_menu_ = nullptr;
    if (!bind_child(btn_new_, *this, u"btnNew", this)) {
        throw_node_not_found(id, u"btnNew");
    }
    if (!bind_child(btn_menu_, *this, u"btnMenu", this)) {
        throw_node_not_found(id, u"btnMenu");
    }
    bind_child_or_throw(list_, *this, u"list", nullptr);
    // The old screens leave the stack before they go.
    if (Application* app = Application::instance()) {
        for (FormNode* form :
             {static_cast<FormNode*>(chat_.get()), static_cast<FormNode*>(contacts_.get()),
              static_cast<FormNode*>(templates_.get()), static_cast<FormNode*>(message_.get())}) {
            app->remove_modal_form(form, false);
        }
    }
    // Replacing the unique_ptrs destroys the previous screens, which have already left the stack
    // above.
    chat_ = std::make_unique<FormChat>(properties, store_, *this);
    contacts_ = std::make_unique<FormContacts>(properties, store_, *this);
    templates_ = std::make_unique<FormTemplates>(properties, store_, *this);
    message_ = std::make_unique<MessageDialog>(properties, nullptr, u"FormMessage");
    // The list asks this form for its rows through create_item, and it starts over with one row
    // per conversation in the store.
    list_->set_provider(this);
    list_->reset(static_cast<int>(store_.chats().size()));
}

void FormMain::show_contacts(bool multiple) {
    // The store's current order is the starting value for the registry read. Only a different
    // value makes the store drop and reload its contacts in the new order; the contacts are then
    // sorted for single or multiple choice.
    uint32_t order = static_cast<uint32_t>(store_.name_order());
    registry_read_dword(kSortingKey, u"Sorting", order);
    if (static_cast<int32_t>(order) != store_.name_order()) {
        store_.set_name_order(static_cast<int32_t>(order));
        store_.contacts().clear();
        store_.reload_contacts();
    }
    store_.sort_contacts(multiple);
    contacts_->set_mode(multiple);
    push_form(*contacts_, false);
}

void FormMain::show_templates(int mode) {
    templates_->set_mode(mode);
    push_form(*templates_, false);
}

void FormMain::choose_contact(const ContactRecord& record) {
    // With no conversation open (an empty current key), the contact opens its own conversation.
    // Otherwise its text goes to store_.insert_text, and load_entry moves it into the entry ahead
    // of the unsent text.
    if (store_.current_key().empty()) {
        open_chat(record);
        return;
    }
    store_.insert_text = contact_text(record);
    chat_->load_entry();
}

// The party as text for the open conversation's entry: its name and
// number, then the contact's other numbers and addresses.
WString FormMain::contact_text(const ContactRecord& record) {
    // A record with no contact behind it (negative id), or whose contact cannot be loaded, gives
    // just the merged name and number.
    WString text = merge_names(record.name, record.number);
    if (record.contact_id < 0) {
        return text;
    }
    ContactInfo contact;
    contact.oid = static_cast<uint32_t>(record.contact_id);
    if (!store_.contacts_session().load_contact(contact)) {
        return text;
    }
    // Each non-empty field that is not of kind OTHER and differs from the record's number is
    // appended after "; ". For example, a contact with a second number X gives the merged name and
    // number, then "; X".
    for (const ContactField& field : contact.fields) {
        if (field.kind != ContactFieldKind::OTHER && !field.value.empty() &&
            field.value != record.number) {
            text += u"; " + field.value;
        }
    }
    return text;
}

void FormMain::open_chat(const ContactRecord& record) {
    // A record without a key opens nothing.
    if (record.key.empty()) {
        return;
    }
    // The record is found in or added to the contact index. When the returned position is valid,
    // the indexed copy is used, so that a new conversation takes the index's fields.
    const size_t position = store_.find_or_add(record);
    const ContactRecord indexed =
        position < store_.contacts().size() ? store_.contacts().records()[position] : record;
    PtrVector<Chat>& chats = store_.chats();
    const size_t found = store_.find_chat(record.key);
    Chat* chat = nullptr;
    if (found < chats.size()) {
        chat = chats[found];
        // Only when catch_up changed something is the cache saved and the row redrawn.
        if (catch_up(*chat, indexed)) {
            store_.save_cache();
            list_->refresh_item(static_cast<int>(found));
        }
    } else {
        // Shown until a message goes into it; the cache never holds it.
        chats.insert(0, std::make_unique<Chat>(Chat::from_contact(indexed)));
        chat = chats[0];
        // When the list cannot insert the row in place, it is rebuilt with the new count. Either
        // way it scrolls to the top, where the new conversation sits.
        if (!list_->insert_item(0)) {
            list_->reset(static_cast<int>(chats.size()));
        }
        list_->scroll_to(0);
    }
    store_.set_current_key(record.key);
    chat_->set_chat(chat);
    // The chat form is taken off the stack first, so that when it was already open, pushing it
    // leaves it there once, on top.
    if (Application* app = Application::instance()) {
        app->remove_modal_form(chat_.get(), false);
    }
    push_form(*chat_, false);
}

bool FormMain::catch_up(Chat& chat, const ContactRecord& indexed) {
    bool changed = false;
    // A failed write is reported, but the unread count is still published and the conversation
    // still counts as changed.
    if (chat.unread_count > 0) {
        if (!store_.mark_chat_read(chat)) {
            store_.report_unwritten(u"mark the messages read");
        }
        store_.publish_unread();
        changed = true;
    }
    // A name is only filled in, never overwritten.
    if (chat.name.empty() && !indexed.name.empty()) {
        chat.name = indexed.name;
        changed = true;
    }
    return changed;
}

void FormMain::refresh_chat() {
    chat_->refresh();
}

void FormMain::load_chat_entry() {
    chat_->load_entry();
}

void FormMain::on_document_refresh(const ChatEvent& event) {
    switch (event.kind) {
        case ChatEvent::kChatInserted:
            // A failed in-place insert falls back to rebuilding the list with the store's count.
            if (!list_->insert_item(event.index)) {
                list_->reset(static_cast<int>(store_.chats().size()));
            }
            // Conversations come in on top, several from one look at the
            // messages at 0, 1, ... in turn: the list shows the first of
            // them, the newest, at its top, not the last one it heard of.
            list_->scroll_to(0);
            break;
        case ChatEvent::kChatRenamed:
            log_stream() << "FormMain::on_document_refresh:" << event.index << "\n";
            list_->refresh_item(event.index);
            break;
        case ChatEvent::kChatRemoved:
            // A row this list dropped itself is gone already.
            if (!announcing_) {
                list_->remove_item(event.index);
            }
            break;
        case ChatEvent::kMessageErased:
            // The conversation is found again by its key, and only one still in the store has a
            // row to redraw.
            if (event.chat) {
                const size_t found = store_.find_chat(event.chat->key);
                if (found < store_.chats().size()) {
                    list_->refresh_item(static_cast<int>(found));
                }
            }
            break;
        default:
            break;
    }
}

void FormMain::on_click(Button* button, const ClickEvent&) {
    // The new button opens the contacts for a single choice; the menu button opens the main menu.
    if (button == btn_new_) {
        show_contacts(false);
    } else if (button == btn_menu_) {
        menu_.open(kMainMenu, WString(), true);
    }
}

void FormMain::fill_menu(void* context, const WString& name, WString& caption,
                         std::vector<MenuItem>& items) {
    // Only this form's own menu is answered. The main menu's name fills the rows; any other name
    // is a chosen command, offered first to the skin choice menu and otherwise run here.
    if (context != &menu_ || name.empty()) {
        return;
    }
    if (name == kMainMenu) {
        caption = skin_properties().translate(kMainMenu);
        main_items(items);
        return;
    }
    if (skin_choice_.on_menu_command(name, items) == SkinChoiceResult::not_handled) {
        run_command(name);
    }
}

void FormMain::main_items(std::vector<MenuItem>& items) const {
    // The button bar comes first and Cancel last; the Alerts row is checked when the store's
    // alerts are on.
    items.push_back(row(MenuRow::kButtonBarName, kButtonBarKind));
    MenuItem alerts = row(u"Alerts");
    alerts.checked = store_.alerts();
    items.push_back(alerts);
    items.push_back(row(u"Templates"));
    items.push_back(row(u"Export"));
    SkinChoiceMenu::offer_language_row(items);
    SkinChoiceMenu::offer_skin_row(items);
    items.push_back(row(u"Cancel", kCancelKind));
}

// Minimize and Exit do nothing without an application. Alerts flips the store's setting and writes
// 1 or 0 under the settings key. Any unknown name does nothing.
void FormMain::run_command(const WString& name) {
    Application* app = Application::instance();
    if (name == u"About") {
        about_.show_page(0, 0);
    } else if (name == u"Help") {
        open_help();
    } else if (name == u"Minimize" && app) {
        app->minimize();
    } else if (name == u"Exit" && app) {
        app->quit();
    } else if (name == u"Alerts") {
        store_.set_alerts(!store_.alerts());
        registry_write_dword(ChatStore::kSettingsKey, u"Alerts", store_.alerts() ? 1 : 0);
    } else if (name == u"Templates") {
        show_templates(0);
    } else if (name == u"Export") {
        export_chats();
    }
}

// The application is suspended before the help page is launched. The page's file name is the
// skin's translation of Help_link, so each language can name its own file under the app's help
// folder.
void FormMain::open_help() {
    if (Application* app = Application::instance()) {
        app->suspend();
    }
    const WString page = skin_properties().translate(u"Help_link");
    platform::launch(expand_path_macros(u"%app_path%/help/" + page), u"");
}

void FormMain::export_chats() {
    const bool saved = store_.export_chats();
    // The result is kept in dialog_text_, which dialog_text() reports, and the dialog is pushed as
    // a popup.
    dialog_text_ = skin_properties().translate(saved ? u"MessagesSaved" : u"MessagesNotSaved");
    message_->set_text(dialog_text_);
    push_form(*message_, true);
}

void FormMain::create_item(std::unique_ptr<ListItem>& out, VList*, int index) {
    // out is left null when make_row declines the row.
    out = make_row(index);
}

void FormMain::on_select(VList*, const int& index) {
    // Indices outside the store's list are ignored. A valid row opens through a record built from
    // its conversation, the same path a picked contact takes.
    if (index >= 0 && static_cast<size_t>(index) < store_.chats().size()) {
        open_chat(ContactRecord::from_chat(*store_.chats()[static_cast<size_t>(index)]));
    }
}

std::unique_ptr<ChatItem> FormMain::make_row(int index) {
    PtrVector<Chat>& chats = store_.chats();
    if (index < 0 || static_cast<size_t>(index) >= chats.size()) {
        return nullptr;
    }
    Chat& chat = *chats[static_cast<size_t>(index)];
    // Messages the store cannot load are erased from the end until the last one loads. For
    // example, with three messages where only the first loads, two are erased and the row shows
    // the first; an unreadable message ahead of a readable one stays.
    while (!chat.messages().empty() && !store_.load_message(chat.messages().back())) {
        store_.erase_message(chat, chat.messages().size() - 1, false);
    }
    if (chat.messages().empty()) {
        // With nothing readable left, the Chat leaves the store's vector but stays alive in
        // dropped_rows_ with its index. A zero-delay timer announces it later, because the list is
        // still waiting on this request.
        dropped_rows_.push_back({index, chats.take(static_cast<size_t>(index))});
        removal_timer_.after(0.0);
        return nullptr;
    }
    // A row the list hands back for reuse is taken before a new one is made.
    if (std::unique_ptr<ChatItem> kept = list_->reuse_row<ChatItem>()) {
        return kept;
    }
    return std::make_unique<ChatItem>(skin_properties(), store_);
}

void FormMain::on_timer(Timer*) {
    // The pending rows are moved out and the member cleared, so that listeners reacting to the
    // events can queue new drops without disturbing this loop. The Chats are freed when dropped
    // goes out of scope, after every listener has heard of them.
    std::vector<DroppedRow> dropped = std::move(dropped_rows_);
    dropped_rows_.clear();
    announcing_ = true;
    for (DroppedRow& row : dropped) {
        store_.notify(ChatEvent{ChatEvent::kChatRemoved, row.index, row.chat.get()});
    }
    announcing_ = false;
}

}  // namespace pellow

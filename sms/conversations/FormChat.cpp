/*
 * Runs the conversation screen: the message list, the entry with its SMS part counter, the title,
 * the line of other recipients, a scroll bar and the menus. `set_chat` loads the conversation's
 * messages and starts preparing rows. `tick` advances that preparation a little each frame, and
 * `create_item` uses the prepared rows when the list has none to reuse. Store events for the shown
 * conversation insert, refresh or remove rows. `fill_menu` both builds the menus and runs the
 * commands chosen from them. Each counter update copies the entry text into the conversation's
 * unsent text.
 */
#include "sms/conversations/FormChat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/FileSystem.h"
#include "framework/foundation/phone/PhoneServices.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Edit.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "sms/app/MainScreen.h"
#include "sms/conversations/Chat.h"
#include "sms/conversations/SMSItem.h"
#include "sms/recipients/FormLink.h"
#include "sms/recipients/NumberRules.h"
#include "sms/recipients/ShowParty.h"
#include "sms/store/ChatStore.h"

namespace pellow {

namespace {

constexpr WStringView kSection = u"FormChat";
constexpr const WChar* kCancelKind = u"MenuElementCancel";
// The longest a step of the rows' preparation works in one frame.
constexpr std::chrono::microseconds kPreparationStep{2000};
// The message at the event's index changed and shows again.
constexpr int32_t kMessageChanged = 5;

// The parts of a text of 7-bit characters, and of one with any other.
constexpr int kSevenBitSingle = 160;
constexpr int kSevenBitPart = 153;
constexpr int kWideSingle = 70;
constexpr int kWidePart = 67;

// Beyond printable ASCII (the grave accent excepted) and the three control
// characters, the 7-bit alphabet and its extension table hold these.
constexpr std::u16string_view kSevenBitExtra = u"¡£¤¥§¿ÄÅÆÇÉÑÖØÜßàäåæèéìñòöøùüΓΔΘΛΞΠΣΦΨΩ€";

// A single character outside this set makes the whole text wide, so it is counted in parts of 70
// and 67.
bool is_seven_bit_char(WChar c) {
    if (c == u'\n' || c == u'\f' || c == u'\r') {
        return true;
    }
    if (c >= 0x20 && c <= 0x7E) {
        return c != u'`';
    }
    return kSevenBitExtra.find(c) != std::u16string_view::npos;
}

// For 161 7-bit characters: 161 is over 160, so parts = (161 + 152) / 153 = 2 and capacity = 306,
// and the counter shows 306 − 161 = 145 left.
FormChat::SmsSize size_in_parts(int length, int single, int part) {
    if (length <= single) {
        return {1, single};
    }
    const int parts = (length + part - 1) / part;
    return {parts, parts * part};
}

// `name` is the command name that `fill_menu` receives when the row is chosen. The text stays
// empty unless the label depends on state.
MenuItem menu_row(const WChar* name, WString text = {}, const WChar* kind = u"") {
    MenuItem item(name, std::move(text));
    item.kind = kind;
    return item;
}

// This runs before a phone call or an external program is opened.
void suspend_application() {
    if (Application* app = Application::instance()) {
        app->suspend();
    }
}

}  // namespace

FormChat::FormChat(Properties& properties, ChatStore& store, MainScreen& main)
    : Form(properties),
      menu_(this, properties, this, u"Menu", u"MenuElement"),
      store_(store),
      main_(main) {
    lifecycle_.load(properties);
}

FormChat::~FormChat() = default;

bool FormChat::is_seven_bit(WStringView text) {
    return std::all_of(text.begin(), text.end(), is_seven_bit_char);
}

FormChat::SmsSize FormChat::sms_size(WStringView text) {
    // The length counts UTF-16 units, which are also what the part sizes above are compared
    // against.
    const int length = static_cast<int>(text.size());
    return is_seven_bit(text) ? size_in_parts(length, kSevenBitSingle, kSevenBitPart)
                              : size_in_parts(length, kWideSingle, kWidePart);
}

void FormChat::reload_skin(Properties& properties) {
    load_from_skin_or_throw(properties, kSection);
    // Rows of the old skin are not shown again.
    prepared_rows_.clear();
    bind_children();
    // The dialog reloads itself as a skin listener of its own.
    if (!link_) {
        link_ = std::make_unique<FormLink>(properties, this);
    }
    refresh();
    // With a conversation open, the entry gets back its unsent text, and row preparation starts
    // again for the new skin.
    if (chat_) {
        edit_->set_text(chat_->unsent_text);
        prepared_rows_.start(store_, chat_->messages().size());
    }
    update_counter();
}

void FormChat::bind_children() {
    bind_child_or_throw(title_, *this, u"title", nullptr);
    bind_child_or_throw(type_, *this, u"type", nullptr);
    bind_child_or_throw(symbols_, *this, u"symbols", nullptr);
    bind_child_or_throw(list_, *this, u"list", nullptr);
    list_->set_provider(this);
    // The newest message is last: a turn to a lower screen keeps it in view.
    list_->keeps_end = true;
    bind_child_or_throw(edit_, *this, u"edit", nullptr);
    edit_->edit_listener = this;
    close_ = bind_button(*this, u"btnClose");
    title_button_ = bind_button(*this, u"btnTitle");
    copy_ = bind_button(*this, u"btnCopy");
    menu_button_ = bind_button(*this, u"btnMenu");
    send_ = bind_button(*this, u"btnSend");
    bind_child_or_throw(list_offset_, *this, u"list_offset", nullptr);
    bind_child_or_throw(scroll_, *this, u"scroll", nullptr);
    scroll_button_ = bind_button(*scroll_, u"scroll_button");
    bind_child_or_throw(scroll_indicator_, *scroll_, u"scroll_indicator", nullptr);
}

Button* FormChat::bind_button(Node& root, const WString& name) {
    Button* button = nullptr;
    bind_button_or_throw(button, root, name, this);
    return button;
}

void FormChat::set_chat(Chat* chat) {
    chat_ = chat;
    // The selection is cleared so that a message command cannot act on a row of the previous
    // conversation.
    selected_ = -1;
    // Read at once, so that scrolling through it reads (and allocates)
    // nothing.
    if (chat_) {
        store_.load_messages(*chat_);
        prepared_rows_.start(store_, chat_->messages().size());
    }
    load_entry();
    refresh();
}

void FormChat::refresh() {
    if (chat_) {
        refresh_title();
        const int count = static_cast<int>(chat_->messages().size());
        // The list is rebuilt to the message count and scrolled to the newest message, which is
        // last.
        list_->reset(count);
        if (count > 0) {
            list_->scroll_to(count - 1);
        }
    }
    refresh_copy_line();
}

void FormChat::refresh_title() {
    title_->set_text(chat_->title());
    type_->set_text(chat_->kind_text);
    type_->set_visible(!chat_->kind_text.empty());
}

// The other recipients: the flagged records of the index but the party of
// the conversation itself.
void FormChat::refresh_copy_line() {
    WString others;
    for (const ContactRecord& record : store_.contacts().records()) {
        // Only flagged records count, and a record whose key matches the conversation's own party
        // is left out.
        if (!record.flag || (chat_ && number_match(record.key, chat_->key))) {
            continue;
        }
        if (!others.empty()) {
            others += u"; ";
        }
        if (record.name.empty()) {
            others += record.number;
        } else {
            others += record.name;
            if (!record.kind_text.empty()) {
                others += u" " + record.kind_text;
            }
        }
    }
    copy_->set_text(skin_properties().translate(u"Copy") + u": " + others);
    copy_->set_visible(!others.empty());
}

void FormChat::load_entry() {
    bool focus = true;
    // A forwarded text replaces the entry, an inserted text is added to its end, and otherwise the
    // unsent text comes back without focus. Both store texts are cleared afterward, so each one
    // applies only once.
    if (!store_.forward_text.empty()) {
        edit_->set_text(store_.forward_text);
    } else if (!store_.insert_text.empty()) {
        edit_->set_text(edit_->get_text() + store_.insert_text);
    } else {
        edit_->set_text(chat_ ? chat_->unsent_text : WString());
        focus = false;
    }
    if (focus) {
        edit_->focus();
    }
    store_.forward_text.clear();
    store_.insert_text.clear();
    update_counter();
}

void FormChat::update_counter() {
    const WString text = edit_->get_text();
    if (chat_) {
        chat_->unsent_text = text;
    }
    const SmsSize size = sms_size(text);
    WString shown;
    // A 2-character 7-bit text shows 1 part with 160 − 2 = 158 left.
    shown << size.parts << u" " << skin_properties().translate(u"SMS") << u" ("
          << size.capacity - static_cast<int>(text.size()) << u")";
    symbols_->set_text(shown);
}

void FormChat::send() {
    const WString text = edit_->get_text();
    if (text.empty()) {
        return;
    }
    std::vector<Party> recipients;
    for (const ContactRecord& record : store_.flagged_contacts()) {
        // A name already contained in the number is sent empty. An empty name is found at position
        // 0, so it also passes through as empty.
        const bool name_in_number = record.number.find(record.name) != WString::npos;
        recipients.push_back({name_in_number ? WString() : record.name, record.number});
    }
    log_stream() << "send sms recipients:" << static_cast<int>(recipients.size())
                 << " body:" << text;
    if (store_.sms_store().send(recipients, text)) {
        // The system's messaging program sends the Outbox in the background.
        execute_file(u"%windows%/tmail.exe", u"-RunInBKG");
        // Clearing the entry and updating the counter also empties the conversation's unsent text.
        edit_->set_text(WString());
        update_counter();
    } else {
        // The text stays in the entry.
        store_.report_unwritten(u"send the message");
    }
    log_stream() << "after send\n";
    if (Application* app = Application::instance()) {
        app->show_native_edit(nullptr, false);
    }
}

void FormChat::close() {
    store_.set_current_key(u"");
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
    chat_ = nullptr;
    selected_ = -1;
}

void FormChat::delete_chat() {
    if (!chat_) {
        return;
    }
    // If the conversation is no longer in the store, nothing is removed and `chat_` stays set.
    // Otherwise the store is notified with the old index and a null conversation.
    const size_t index = store_.find_chat(chat_->key);
    if (index < store_.chats().size()) {
        store_.chats().erase(index);
        chat_ = nullptr;
        store_.save_cache();
        store_.notify(ChatEvent{ChatEvent::kChatRemoved, static_cast<int32_t>(index), nullptr});
    }
}

void FormChat::tick(double seconds) {
    // Once the first screenful exists, a step of the rows' preparation
    // every frame until it is done.
    if (chat_ && !prepared_rows_.done() && !list_->rows().empty()) {
        prepared_rows_.step(skin_properties(), store_, *chat_, *list_,
                            std::chrono::steady_clock::now() + kPreparationStep);
    }
    Form::tick(seconds);
    // While preparation is unfinished, another tick is requested so that frames keep coming.
    if (chat_ && !prepared_rows_.done()) {
        if (Application* app = Application::instance()) {
            app->request_tick();
        }
    }
    update_scroll_bar();
}

void FormChat::update_scroll_bar() {
    const int offset = list_offset_->height;
    double start = 0.0;
    double end = 1.0;
    list_->scroll_fraction(start, end);
    const bool shown = end - start < 1.0;
    if (scroll_->visible != shown) {
        scroll_->set_visible(shown);
    }
    if (!shown) {
        return;
    }
    const int track = scroll_button_->height;
    // With a track of 200 and a visible span of 0.25 to 0.5, the indicator starts 50 below the
    // offset and is 50 tall.
    const int top = static_cast<int>(std::floor(track * start + 0.5));
    const int bottom = static_cast<int>(std::floor(track * end + 0.5));
    scroll_button_->set_y(offset, track);
    scroll_indicator_->set_y(offset + top, bottom - top);
    if (scroll_target_ >= 0.0) {
        // A drag target is applied here and centres the view on it. A target of 0.6 with 0.2 of
        // the list visible gives 0.5, which scrolls a 40-message list to row 20. The value is
        // clamped only at the top.
        const double from = std::max(0.0, scroll_target_ - (end - start) / 2);
        list_->scroll_to(static_cast<int>(std::floor(list_->count() * from + 0.5)));
        scroll_target_ = -1.0;
    }
}

bool FormChat::on_key(const KeyEvent& event) {
    // Only a key press is handled. Backspace removes the last UTF-16 unit of the entry, wherever
    // the cursor is.
    if (event.code == KeyCode::Backspace && event.down) {
        WString text = edit_->get_text();
        if (!text.empty()) {
            text.pop_back();
            edit_->set_text(text);
        }
        edit_->focus();
        return true;
    }
    return Form::on_key(event);
}

bool FormChat::on_text_input(const WString& text) {
    // Typed text is always added at the end of the entry.
    edit_->set_text(edit_->get_text() + text);
    edit_->focus();
    return true;
}

void FormChat::on_document_refresh(const ChatEvent& event) {
    // Events for any other conversation, or when none is open, are ignored.
    if (!chat_ || event.chat != chat_) {
        return;
    }
    switch (event.kind) {
        case ChatEvent::kChatRenamed:
            log_stream() << "FormChat :" << chat_->name << " " << chat_->number << "\n";
            refresh();
            break;
        case ChatEvent::kMessageAppended:
            on_message_appended(event.index);
            break;
        case kMessageChanged:
            list_->refresh_item(event.index);
            break;
        case ChatEvent::kMessageErased:
            // After the removal, the same index names the message that followed, and that row is
            // refreshed.
            list_->remove_item(event.index);
            list_->refresh_item(event.index);
            break;
        default:
            break;
    }
}

void FormChat::on_message_appended(int index) {
    // If the row cannot be inserted, the list is rebuilt to the full message count.
    if (!list_->insert_item(index)) {
        list_->reset(static_cast<int>(chat_->messages().size()));
    }
    list_->scroll_to(index);
    refresh_title();
    const Application* app = Application::instance();
    // The conversation is marked read only while this form is on top.
    if (chat_->unread_count > 0 && app && app->top_form() == this) {
        store_.mark_chat_read(*chat_);
    }
}

void FormChat::on_click(Button* button, const ClickEvent&) {
    if (button == close_) {
        // Closing a conversation that has no messages also removes it from the store.
        if (chat_ && chat_->messages().empty()) {
            delete_chat();
        }
        close();
    } else if (button == title_button_) {
        if (chat_) {
            show_party(*chat_, *link_);
        }
    } else if (button == copy_) {
        main_.show_contacts(true);
    } else if (button == menu_button_) {
        menu_.open(u"Chat", u"", true);
    } else if (button == send_) {
        send();
    } else {
        on_link_button(button);
    }
}

// The offer dialog has closed itself before its button comes here.
void FormChat::on_link_button(const Button* button) {
    const WChar* link = nullptr;
    if (button == link_->install_button()) {
        link = u"InstallLumadexLink";
    } else if (button == link_->about_button()) {
        link = u"AboutLumadexLink";
    }
    if (link) {
        suspend_application();
        execute_file(skin_properties().translate(link), u"");
    }
}

void FormChat::on_drag(Button* button, DragEvent& event) {
    if (button == scroll_button_) {
        PointerEvent pointer;
        pointer.x = event.x;
        pointer.y = event.y;
        // The drag only records a target fraction. The next `update_scroll_bar` scrolls to it.
        scroll_target_ = VList::pointer_fraction(*scroll_button_, pointer);
    }
}

void FormChat::fill_menu(void*, const WString& name, WString&, std::vector<MenuItem>& items) {
    if (name == u"Chat") {
        chat_items(items);
    } else if (name == u"DeleteChat") {
        items.push_back(menu_row(u"ReallyDeleteChat", {}, u"MenuElementRed"));
        items.push_back(menu_row(u"Cancel", {}, kCancelKind));
    } else if (name == u"SMS") {
        for (const WChar* row : {u"DeleteSMS", u"Forward", u"Resend"}) {
            items.push_back(menu_row(row));
        }
        items.push_back(menu_row(u"Cancel", {}, kCancelKind));
    } else if (!run_chat_command(name)) {
        run_message_command(name);
    }
}

void FormChat::chat_items(std::vector<MenuItem>& items) const {
    if (!chat_) {
        return;
    }
    const Properties& properties = skin_properties();
    items.push_back(
        menu_row(u"Recipients",
                 properties.translate(copy_->visible ? u"ModifyRecipients" : u"AddRecipients")));
    // Calling back is offered only when the conversation has a number.
    if (!chat_->number.empty()) {
        items.push_back(menu_row(u"CallBack"));
    }
    items.push_back(
        menu_row(u"ShowContact",
                 properties.translate(chat_->contact_id == -1 ? u"AddContact" : u"ViewContact")));
    for (const WChar* row : {u"InsertContact", u"Templates", u"DeleteChat"}) {
        items.push_back(menu_row(row));
    }
    items.push_back(menu_row(u"Cancel", {}, kCancelKind));
}

bool FormChat::run_chat_command(const WString& name) {
    if (name == u"Recipients") {
        main_.show_contacts(true);
    } else if (name == u"InsertContact") {
        main_.show_contacts(false);
    } else if (name == u"Templates") {
        main_.show_templates(1);
    } else if (!chat_) {
        return false;
    } else if (name == u"CallBack") {
        suspend_application();
        make_phone_call(chat_->number);
    } else if (name == u"ShowContact") {
        show_party(*chat_, *link_);
    } else if (name == u"ReallyDeleteChat") {
        // Each message is deleted from the store first, then the conversation is removed, which
        // sends a kChatRemoved event, and the form closes.
        for (const Message& message : chat_->messages()) {
            store_.delete_message(message);
        }
        delete_chat();
        close();
    } else {
        return false;
    }
    return true;
}

bool FormChat::run_message_command(const WString& name) {
    // `selected_` is set by `on_select`, and an index outside the messages runs no command.
    if (!chat_ || selected_ < 0 || static_cast<size_t>(selected_) >= chat_->messages().size()) {
        return false;
    }
    const WString text = chat_->messages()[static_cast<size_t>(selected_)].text;
    if (name == u"DeleteSMS") {
        delete_selected_message();
    } else if (name == u"Forward") {
        store_.forward_text = text;
        close();
        main_.show_contacts(false);
    } else if (name == u"Resend") {
        edit_->set_text(text);
        edit_->focus();
        update_counter();
    } else {
        return false;
    }
    return true;
}

void FormChat::delete_selected_message() {
    // The message is deleted and erased from the conversation, and the cache is saved. Only then
    // is the list notified with the index, so the row is removed after the data is gone.
    const size_t index = static_cast<size_t>(selected_);
    store_.delete_message(chat_->messages()[index]);
    store_.erase_message(*chat_, index, false);
    store_.save_cache();
    selected_ = -1;
    store_.notify(ChatEvent{ChatEvent::kMessageErased, static_cast<int32_t>(index), chat_});
}

void FormChat::on_change(Edit*) {
    update_counter();
}

void FormChat::create_item(std::unique_ptr<ListItem>& out, VList* list, int index) {
    // When the index is out of range or the message fails to load, `out` stays empty.
    if (!chat_ || index < 0 || static_cast<size_t>(index) >= chat_->messages().size() ||
        !store_.load_message(chat_->messages()[static_cast<size_t>(index)])) {
        return;
    }
    // A row the list can reuse comes first, then a prepared row; both are pointed at this
    // conversation. Only when neither exists is a new row built.
    std::unique_ptr<SMSItem> row = list->reuse_row<SMSItem>();
    if (!row) {
        row = prepared_rows_.take();
    }
    if (row) {
        row->set_chat(*chat_);
    } else {
        row = std::make_unique<SMSItem>(skin_properties(), store_, *chat_);
    }
    out = std::move(row);
}

void FormChat::on_select(VList*, const int& index) {
    // The selection stays set after the menu opens, so the SMS menu's commands can act on this
    // message.
    selected_ = index;
    menu_.open(u"SMS", u"", true);
}

}  // namespace pellow

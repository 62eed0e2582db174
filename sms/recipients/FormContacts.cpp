/*
 * Drives the recipients screen. rebuild_rows filters the ChatStore's contacts index into rows of
 * index positions, show_rows hands their count to the list and their initials to the ruler, and
 * the list asks back through create_item and record_at. Each row list carries the index revision
 * it was built from. tick and the row handlers call follow_index first, and record_at answers null
 * while the revision differs, so a position is never read against a reordered index. Ticking a
 * recipient sets a flag in place, which leaves the revision, and so the rows, unchanged.
 */
#include "sms/recipients/FormContacts.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/fonts/CodePoints.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Edit.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "sms/app/MainScreen.h"
#include "sms/recipients/ContactItem.h"
#include "sms/recipients/NumberRules.h"
#include "sms/store/ChatStore.h"

namespace pellow {

namespace {

constexpr WStringView kSection = u"FormContacts";

// A filter made only of these may be a phone number to use as typed.
bool looks_like_number(WStringView filter) {
    // An empty filter is not a number, so the number button stays hidden while nothing is typed.
    if (filter.empty()) {
        return false;
    }
    for (const WChar c : filter) {
        if (!platform::is_digit_unit(c) && c != u' ' && c != u'+' && c != u'-') {
            return false;
        }
    }
    return true;
}

// The ruler's letter of a name: its first character upper-cased, both units
// of a surrogate pair (an emoji, a rare Han character).
WString initial(const WString& text) {
    // end is left just after the first code point, so for a surrogate pair substr keeps both
    // units.
    size_t end = 0;
    foundation::next_code_point(text, end);
    return platform::upper_text(WStringView(text).substr(0, end));
}

}  // namespace

FormContacts::FormContacts(Properties& properties, ChatStore& store, MainScreen& main)
    : Form(properties), store_(store), main_(main), ruler_(this, u"AlphabetRulerText") {
    lifecycle_.load(properties);
}

void FormContacts::reload_skin(Properties& properties) {
    load_from_skin_or_throw(properties, kSection);
    bind_child_or_throw(title_, *this, u"title", nullptr);
    bind_child_or_throw(list_, *this, u"list", nullptr);
    bind_child_or_throw(edit_, *this, u"edit", nullptr);
    bind_button_or_throw(btn_close_, *this, u"btnClose", this);
    bind_button_or_throw(btn_write_, *this, u"btnWrite", this);
    bind_button_or_throw(btn_add_, *this, u"btnAdd", this);
    bind_child_or_throw(hint_, *this, u"hint", nullptr);
    ruler_.load(*this, properties);
    edit_->edit_listener = this;
    list_->set_provider(this);
    // refresh needs every child bound above, and the list provider set, before it runs.
    refresh();
}

void FormContacts::set_mode(bool multiple) {
    multiple_ = multiple;
    edit_->set_text(WString());
    number_button()->set_visible(false);
    refresh();
}

size_t FormContacts::find_in_name(WStringView name, WStringView filter) {
    if (filter.empty()) {
        return WString::npos;
    }
    const WString lower = platform::lower_text(name);
    // Each occurrence is tried until one starts a word: with filter "an", "joan andrews" skips the
    // match at 2 and answers 5.
    for (size_t at = lower.find(filter); at != WString::npos; at = lower.find(filter, at + 1)) {
        if (at == 0 || lower[at - 1] == u' ') {
            return at;
        }
    }
    return WString::npos;
}

size_t FormContacts::find_in_number(WStringView number, WStringView filter) {
    return filter.empty() ? WString::npos : platform::lower_text(number).find(filter);
}

const WString& FormContacts::display_text(const ContactRecord& record) {
    return record.name.empty() ? record.number : record.name;
}

void FormContacts::rebuild_rows() {
    filter_ = edit_ ? edit_->get_text() : WString();
    const std::vector<ContactRecord>& records = store_.contacts().records();
    rows_.clear();
    for (size_t i = 0; i < records.size(); ++i) {
        if (filter_.empty() || find_in_name(records[i].name, filter_) != WString::npos ||
            find_in_number(records[i].number, filter_) != WString::npos) {
            rows_.push_back(static_cast<int32_t>(i));
        }
    }
    // Stored so that follow_index and record_at can tell when the index has since moved on.
    rows_revision_ = store_.contacts().revision();
}

void FormContacts::show_rows() {
    list_->reset(static_cast<int>(rows_.size()));
    std::vector<WString> letters;
    for (const int32_t position : rows_) {
        const WString& text = display_text(store_.contacts().records()[position]);
        // A record with neither name nor number adds no letter.
        if (!text.empty()) {
            append_distinct_letter(letters, initial(text));
        }
    }
    ruler_.set_letters(letters);
}

void FormContacts::refresh() {
    rebuild_rows();
    show_rows();
    title_->set_text(skin_properties().translate(multiple_ ? u"Recipients" : u"Recipient"));
    btn_write_->set_visible(false);
    btn_add_->set_visible(false);
    hint_->set_visible(false);
}

bool FormContacts::follow_index() {
    if (rows_revision_ == store_.contacts().revision()) {
        return false;
    }
    rebuild_rows();
    show_rows();
    return true;
}

void FormContacts::tick(double seconds) {
    follow_index();
    Form::tick(seconds);
}

const ContactRecord* FormContacts::record_at(int row) const {
    const std::vector<ContactRecord>& records = store_.contacts().records();
    // A revision mismatch makes every row null until follow_index rebuilds, and the position check
    // guards a row whose index entry is gone.
    if (rows_revision_ != store_.contacts().revision() || row < 0 ||
        row >= static_cast<int>(rows_.size()) ||
        rows_[static_cast<size_t>(row)] >= static_cast<int32_t>(records.size())) {
        return nullptr;
    }
    return &records[static_cast<size_t>(rows_[static_cast<size_t>(row)])];
}

bool FormContacts::same_contact(int row) const {
    const ContactRecord* record = record_at(row);
    const ContactRecord* above = record_at(row - 1);
    // A -1 id marks a number without contact, so two such rows never count as one contact.
    return record && above && record->contact_id != -1 && record->contact_id == above->contact_id;
}

bool FormContacts::is_current(const ContactRecord& record) const {
    return !store_.current_key().empty() && number_match(record.key, store_.current_key());
}

bool FormContacts::on_key(const KeyEvent& event) {
    if (event.code != KeyCode::Backspace) {
        return Form::on_key(event);
    }
    // Only the down event removes a character, but the up event is consumed too, so the base form
    // never sees a Backspace.
    if (event.down) {
        WString text = edit_->get_text();
        if (!text.empty()) {
            text.pop_back();
            edit_->set_text(text);
        }
    }
    return true;
}

void FormContacts::create_item(std::unique_ptr<ListItem>& out, VList* list, int index) {
    // A row with no record leaves out empty.
    if (!record_at(index)) {
        return;
    }
    out = list->reuse_row<ContactItem>();
    if (!out) {
        out = std::make_unique<ContactItem>(*this);
    }
}

void FormContacts::on_select(VList*, const int& index) {
    // A tap that arrives before the rows followed a change of the index
    // would name whatever record now stands at that position.
    if (follow_index()) {
        return;
    }
    const ContactRecord* record = record_at(index);
    if (!record) {
        return;
    }
    if (multiple_) {
        // The open conversation's party cannot be unticked.
        if (is_current(*record)) {
            return;
        }
        // set_flag does not move the revision, so the rows stay valid and only this row is
        // redrawn.
        store_.contacts().set_flag(static_cast<size_t>(rows_[static_cast<size_t>(index)]),
                                   !record->flag);
        list_->refresh_item(index);
        return;
    }
    // A copy: choosing may reorder the index.
    const ContactRecord chosen = *record;
    main_.choose_contact(chosen);
    remove_screen();
}

void FormContacts::on_click(Button* button, const ClickEvent&) {
    if (button == btn_close_) {
        close_screen();
    } else if (button == number_button()) {
        use_number();
    }
}

void FormContacts::use_number() {
    // from_number splits and keys the typed text; only an empty text yields an empty key.
    const ContactRecord record = ContactRecord::from_number(edit_->get_text());
    if (record.key.empty()) {
        return;
    }
    if (!multiple_) {
        main_.choose_contact(record);
        remove_screen();
        return;
    }
    // find_or_add reuses a record whose key matches the typed number, so typing a known number
    // ticks that record rather than adding a second one.
    store_.contacts().set_flag(store_.find_or_add(record), true);
    store_.sort_contacts(true);
    edit_->set_text(WString());
    // The filter was emptied above, so refresh lists every record again.
    refresh();
}

void FormContacts::close_screen() {
    store_.forward_text.clear();
    store_.insert_text.clear();
    if (multiple_) {
        main_.refresh_chat();
    }
    remove_screen();
}

void FormContacts::remove_screen() {
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
}

void FormContacts::on_change(Edit*) {
    Button* button = number_button();
    const bool was_shown = button->visible;
    refresh();
    // Shown again as it was, so that only a change of state moves it.
    button->set_visible(was_shown);
    // filter_ was taken from the edit field by rebuild_rows inside refresh just above.
    button->set_visible_with_animation(looks_like_number(filter_));
}

void FormContacts::on_letter(AlphabetRuler*, const RulerChoice& choice) {
    // Rows are brought up to date first, so the positions read below index the current records.
    follow_index();
    hint_->set_visible(choice.held);
    hint_->set_text_by_id(u"#text", choice.letter);
    for (size_t row = 0; row < rows_.size(); ++row) {
        const WString& text = display_text(store_.contacts().records()[rows_[row]]);
        // The upper-cased display text is compared with the ruler's letter, and the first matching
        // row in row order is scrolled to.
        if (platform::upper_text(text).starts_with(choice.letter)) {
            list_->scroll_to(static_cast<int>(row));
            return;
        }
    }
}

}  // namespace pellow

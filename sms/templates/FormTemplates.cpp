/*
 * A modal screen listing message templates. The user's own templates come first, read from one
 * registry value that joins them with '/', and the skin's DefaultTemplates follow. user_count_
 * marks the boundary: only rows below it are saved or offered for deletion, and new templates go
 * in at row 0. Selecting a row either passes its text straight to the chat entry in pick mode, or
 * opens a menu. fill_menu both builds that menu and carries out the item chosen, and the text
 * always leaves through store_.insert_text before the screen removes itself.
 */
#include "sms/templates/FormTemplates.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Edit.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "sms/app/MainScreen.h"
#include "sms/store/ChatStore.h"
#include "sms/templates/TemplateItem.h"

namespace pellow {

namespace {

constexpr WStringView kSection = u"FormTemplates";
constexpr const WChar* kMenuName = u"Templates";
constexpr const WChar* kDelete = u"Delete";
constexpr const WChar* kSend = u"Send";
constexpr const WChar* kCancel = u"Cancel";
constexpr const WChar* kCancelKind = u"MenuElementCancel";
constexpr WChar kSeparator = u'/';

}  // namespace

FormTemplates::FormTemplates(Properties& properties, ChatStore& store, MainScreen& main)
    : Form(properties),
      store_(store),
      main_(main),
      menu_(&menu_, properties, this, u"Menu", u"MenuElement") {
    lifecycle_.load(properties);
}

void FormTemplates::reload_skin(Properties& properties) {
    load_from_skin_or_throw(properties, kSection);
    bind_button_or_throw(btn_close_, *this, u"btnClose", this);
    bind_button_or_throw(btn_add_, *this, u"btnAdd", this);
    bind_child_or_throw(list_, *this, u"list", nullptr);
    bind_child_or_throw(edit_, *this, u"edit", nullptr);
    // load runs before reset so the list is sized to the full set of templates.
    load();
    list_->set_provider(this);
    list_->reset(static_cast<int>(templates_.size()));
}

// Appends to `out` without clearing it. Empty pieces between separators are kept, and a trailing
// separator adds nothing: "a//b/" gives "a", "", "b".
void FormTemplates::split(WStringView text, std::vector<WString>& out) {
    while (!text.empty()) {
        const size_t end = text.find(kSeparator);
        out.emplace_back(text.substr(0, end));
        text = end == WStringView::npos ? WStringView() : text.substr(end + 1);
    }
}

void FormTemplates::load() {
    templates_.clear();
    WString stored;
    // Cleared so that a failed read adds no templates.
    if (!registry_read_string(ChatStore::kSettingsKey, kValueName, stored)) {
        stored.clear();
    }
    split(stored, templates_);
    // Counted before the defaults are appended, so the defaults stay outside the saved range.
    user_count_ = templates_.size();
    split(skin_properties().get(u"DefaultTemplates", WString()), templates_);
}

void FormTemplates::save() const {
    // With no user templates the value is deleted rather than written empty.
    if (user_count_ == 0) {
        registry_delete_value(ChatStore::kSettingsKey, kValueName);
        return;
    }
    WString joined;
    for (size_t i = 0; i < user_count_; ++i) {
        if (i > 0) {
            joined.push_back(kSeparator);
        }
        joined += templates_[i];
    }
    registry_write_string(ChatStore::kSettingsKey, kValueName, joined);
}

void FormTemplates::create_item(std::unique_ptr<ListItem>& out, VList* list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= templates_.size()) {
        return;
    }
    // A row the list can reuse is taken first, and a new one is made only when there is none. Out
    // of range, `out` is left as it was.
    out = list->reuse_row<TemplateItem>();
    if (!out) {
        out = std::make_unique<TemplateItem>(*this);
    }
}

void FormTemplates::on_select(VList*, const int& index) {
    if (index < 0 || static_cast<size_t>(index) >= templates_.size()) {
        return;
    }
    // Kept for the menu's Delete and Send, which act on it later.
    selected_ = index;
    if (mode_ == kPick) {
        store_.insert_text = templates_[static_cast<size_t>(index)];
        main_.load_chat_entry();
        remove_screen();
        return;
    }
    menu_.open(kMenuName, WString(), true);
}

void FormTemplates::on_click(Button* button, const ClickEvent&) {
    if (button == btn_close_) {
        remove_screen();
    } else if (button == btn_add_) {
        add_from_edit();
    }
}

void FormTemplates::add_from_edit() {
    const WString text = edit_->get_text();
    if (!text.empty()) {
        // The newest first.
        templates_.insert(templates_.begin(), text);
        // When the list cannot insert the one row, it is rebuilt from the full count.
        if (!list_->insert_item(0)) {
            list_->reset(static_cast<int>(templates_.size()));
        }
        list_->scroll_to(0);
        // The new template sits at row 0, inside the user's range, so the boundary moves up by one
        // and the defaults shift down.
        ++user_count_;
        save();
    }
    // The edit is cleared and the native edit hidden even when nothing was added.
    edit_->set_text(WString());
    if (Application* app = Application::instance()) {
        app->show_native_edit(nullptr, false);
    }
}

void FormTemplates::fill_menu(void* context, const WString& name, WString&,
                              std::vector<MenuItem>& items) {
    // Only requests for this form's own menu are answered. The same callback builds the menu when
    // given its name and runs an action when given an item's name.
    if (context != &menu_) {
        return;
    }
    if (name == kMenuName) {
        if (selected_ >= 0 && static_cast<size_t>(selected_) < user_count_) {
            items.emplace_back(kDelete, WString());
        }
        items.emplace_back(kSend, WString());
        items.emplace_back(kCancel, WString());
        items.back().kind = kCancelKind;
    } else if (name == kDelete) {
        delete_selected();
    } else if (name == kSend) {
        send_selected();
    }
}

void FormTemplates::delete_selected() {
    // Only the user's own templates can go.
    if (selected_ < 0 || static_cast<size_t>(selected_) >= user_count_) {
        return;
    }
    // The template and its list row are removed together, so list rows keep matching templates_.
    templates_.erase(templates_.begin() + selected_);
    list_->remove_item(selected_);
    --user_count_;
    save();
}

void FormTemplates::send_selected() {
    if (selected_ < 0 || static_cast<size_t>(selected_) >= templates_.size()) {
        return;
    }
    // The text is left in the store for the screen that main_ shows next.
    store_.insert_text = templates_[static_cast<size_t>(selected_)];
    main_.show_contacts(false);
    remove_screen();
}

void FormTemplates::remove_screen() {
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
}

}  // namespace pellow

#include "framework/skin/menus/SoftkeyMenu.h"

#include <algorithm>
#include <string>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/menus/MenuRow.h"
#include "framework/skin/menus/SoftkeyMenuListener.h"
#include "framework/skin/tree/Binding.h"
#include "framework/skin/tree/KelmonExceptions.h"

namespace skin {

SoftkeyMenu::SoftkeyMenu(void* context, Properties& properties, SoftkeyMenuListener* listener,
                         WString section, WString row_kind)
    : Form(properties),
      context_(context),
      section_(std::move(section)),
      row_kind_(std::move(row_kind)),
      listener_(listener) {
    lifecycle_.load(properties);
}

void SoftkeyMenu::reload_skin(Properties& properties) {
    load_from_skin_or_throw(properties, section_);
    list_ = nullptr;
    cancel_button_ = nullptr;
    caption_ = nullptr;
    bind_child_or_throw(panel_, *this, u"panel", nullptr);
    if (find_child_as(caption_, *this, u"caption")) {
        caption_->set_text(caption_text_);
    }
    bind_child_or_throw(list_, *this, u"vlist", nullptr);
    list_->set_provider(this);
    // A skin replaced while a level is shown keeps showing that level.
    list_->reset(static_cast<int>(items_.size()));
    bind_child(cancel_button_, *this, u"cancel", this);
}

void SoftkeyMenu::open(const WString& name, const WString& caption, bool as_root) {
    WString shown = caption.empty() ? skin_properties().translate(name) : caption;
    std::vector<MenuItem> fresh;
    if (listener_) {
        listener_->fill_menu(context_, name, shown, fresh);
    }
    const bool same = same_level(fresh, as_root);
    items_ = std::move(fresh);
    caption_text_ = shown;
    if (caption_) {
        caption_->set_text(shown);
    }
    if (same) {
        rebind_rows();
        return;
    }
    show_level(as_root);
}

bool SoftkeyMenu::same_level(const std::vector<MenuItem>& fresh, bool as_root) const {
    return !as_root && !fresh.empty() &&
           std::equal(fresh.begin(), fresh.end(), items_.begin(), items_.end(),
                      [](const MenuItem& a, const MenuItem& b) { return a.name == b.name; });
}

// A refresh binds the rows at once, from the input that chose a row rather
// than from the list's frame, so a row section the skin lacks is reported
// here the way the list reports it from its frame: the menu cannot go on
// without its rows.
void SoftkeyMenu::rebind_rows() {
    try {
        list_->rebind_all();
    } catch (const kelmon::NodeNotFoundInSkin& missing) {
        const std::string message =
            "no skin section \"" + narrow_from_wide(missing.name) + "\" for a menu row";
        fatal_error("SoftkeyMenu", message.c_str());
    }
}

void SoftkeyMenu::show_level(bool as_root) {
    panel_->set_visible(false);
    list_->reset(static_cast<int>(items_.size()));
    Application* app = Application::instance();
    if (items_.empty() || !app) {
        close();
        return;
    }
    // Opening the root again while the popup is up only replaces its level:
    // a form stands at most once on the stack.
    if (as_root && app->top_form() != this) {
        app->add_modal_form(this, true, true);
    } else {
        const ScreenInfo area = app->get_client_rect();
        place(area.usable_width, area.usable_height);
    }
    panel_->set_visible_with_animation(true);
}

void SoftkeyMenu::cancel() {
    WString caption;
    std::vector<MenuItem> scratch;
    if (listener_) {
        listener_->fill_menu(context_, WString(), caption, scratch);
    }
    close();
}

void SoftkeyMenu::close() {
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
}

bool SoftkeyMenu::on_key(const KeyEvent& event) {
    if (event.code == KeyCode::Backspace && event.down) {
        cancel();
        return true;
    }
    return Form::on_key(event);
}

void SoftkeyMenu::create_item(std::unique_ptr<ListItem>& out, VList* list, int) {
    out = list->reuse_row<MenuRow>();
    if (!out) {
        out = std::make_unique<MenuRow>(*this);
    }
}

void SoftkeyMenu::on_select(VList*, const int& index) {
    if (index < 0 || index >= static_cast<int>(items_.size()) || !items_[index].enabled) {
        return;
    }
    // Copies: the owner's answer replaces the rows.
    const WString name = items_[index].name;
    const WString text = items_[index].text;
    open(name, text, false);
}

void SoftkeyMenu::on_click(Button*, const ClickEvent&) {
    cancel();
}

}  // namespace skin

/*
 * Acts as the settings program's controller: the soft-key menu calls fill_menu with each chosen
 * command name. fill_menu tries, in turn, About, closing, the skin and language chooser, the
 * layouts level, the zoom styles level and the two toggles, and otherwise rebuilds the root level.
 * Layout choices go straight to LayoutList and setting changes to KeyboardSettings::write. The
 * start-up check is only held in startup_wanted_ and startup_changed_ until the destructor applies
 * it.
 */
#include "keyboard_settings/app/MainForm.h"

#include <algorithm>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/file/Properties.h"
#include "keyboard_settings/layouts/LayoutList.h"
#include "keyboard_settings/settings/BoardStyle.h"
#include "keyboard_settings/settings/KeyboardSettings.h"

namespace magniva {

namespace {

constexpr const WChar* kProgramName = u"Magniva";
constexpr const WChar* kAboutTitle = u"Magniva v2.0.3";
constexpr const WChar* kCancelKind = u"MenuElementCancel";
constexpr const WChar* kLayoutsMenu = u"Layouts_List";
constexpr const WChar* kZoomTypesMenu = u"Zoom_Types";

// The "Zoom_Types" level, in the order it is shown.
constexpr BoardStyle kZoomTypes[] = {BoardStyle::flat_zoom, BoardStyle::glass_zoom,
                                     BoardStyle::i_zoom, BoardStyle::simple};

// Builds a menu row named name; kCancelKind marks the rows that leave a level (Back, Cancel,
// Close).
MenuItem row(WStringView name, bool checked = false, WStringView kind = {}) {
    MenuItem item{WString(name), WString()};
    item.checked = checked;
    item.kind = kind;
    return item;
}

// Exact comparison is enough here because active_layouts and installed_layouts both return display
// names.
bool contains(const std::vector<WString>& names, const WString& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The check starts from whether the start-up entry exists now. The menu gets &menu_ as its
// context, which fill_menu uses to ignore calls from any other menu.
MainForm::MainForm(Application& app, Properties& properties, LayoutList& layouts,
                   KeyboardSettings& settings)
    : SkinListener(properties),
      construction_(),
      app_(app),
      properties_(properties),
      layouts_(layouts),
      settings_(settings),
      startup_wanted_(FileInfo(kStartupEntryPath).exists()),
      menu_(&menu_, properties, this, u"Menu", u"MenuElement"),
      about_(properties, this, kAboutTitle),
      skin_choice_(properties, kProgramName, kCancelKind) {
    log_stream() << "MainForm() = " << static_cast<int>(construction_.elapsed() * 1000) << "\n";
}

MainForm::~MainForm() {
    // The application's listener is cleared only while it still points here, so it is not left
    // pointing at a destroyed form.
    if (app_.listener == this) {
        app_.listener = nullptr;
    }
    update_startup_entry();
}

void MainForm::open_root_menu() {
    menu_.open(kRootMenu, WString(), true);
}

void MainForm::on_form_removed(FormNode* form) {
    // Only the about screen's removal ends the program; any other form leaving the stack is
    // ignored.
    if (form == &about_) {
        app_.quit();
    }
}

void MainForm::on_resolution_changed() {
    app_.set_fullscreen(get_screen_info().orientation);
}

void MainForm::fill_menu(void* context, const WString& name, WString& caption,
                         std::vector<MenuItem>& items) {
    if (context != &menu_) {
        return;
    }
    if (name == u"About") {
        about_.show_page(0, 0);
        return;
    }
    // The menu is the program's only screen: once it is cancelled (Backspace
    // or its cancel button; the menu calls with an empty name) nothing would
    // be left to use, so cancelling ends the program as "Close" does.
    if (name == u"Close" || name.empty()) {
        app_.quit();
        return;
    }
    // A loaded skin ends the program, and a level the chooser filled itself is final. The other
    // results fall through to the handlers below and in the end to the root level, whose caption
    // is then translated anew.
    switch (skin_choice_.on_menu_command(name, items)) {
        case SkinChoiceResult::skin_loaded:
            app_.quit();
            return;
        case SkinChoiceResult::level_filled:
            return;
        case SkinChoiceResult::not_handled:
        case SkinChoiceResult::unchanged:
        case SkinChoiceResult::language_loaded:
            break;
    }
    if (on_layouts_command(name, caption, items) || on_zoom_types_command(name, items)) {
        return;
    }
    // Smart zoom is written at once; the start-up check is only recorded, and the destructor
    // copies or removes the entry.
    if (name == u"Smart_Zoom") {
        settings_.smart_zoom = !settings_.smart_zoom;
        settings_.write();
    } else if (name == u"default_keyboard") {
        startup_wanted_ = !startup_wanted_;
        startup_changed_ = true;
    }
    // Another program may have changed the file since: show its state.
    settings_.read();
    root_items(caption, items);
}

// Toggles a chosen installed layout in the list (removed when in use, else added at the end),
// re-reads both lists, then fills the layouts level. For example, choosing "Deutch" with only
// "English" in use adds it, and both rows come back checked.
bool MainForm::on_layouts_command(const WString& name, WString& caption,
                                  std::vector<MenuItem>& items) {
    std::vector<WString> active;
    std::vector<WString> installed;
    layouts_.active_layouts(active);
    layouts_.installed_layouts(installed);
    const bool chosen = contains(installed, name);
    if (chosen) {
        if (contains(active, name)) {
            layouts_.remove(name);
        } else {
            layouts_.add(name);
        }
        active.clear();
        installed.clear();
        layouts_.active_layouts(active);
        layouts_.installed_layouts(installed);
    } else if (name != kLayoutsMenu) {
        return false;
    }
    // A chosen layout comes back to the same level, still under its title.
    caption = properties_.translate(kLayoutsMenu);
    for (const WString& layout : installed) {
        items.push_back(row(layout, contains(active, layout)));
    }
    items.push_back(row(u"Back", false, kCancelKind));
    return true;
}

bool MainForm::on_zoom_types_command(const WString& name, std::vector<MenuItem>& items) {
    BoardStyle chosen;
    // A chosen style is written and false is returned on purpose, so fill_menu goes on to rebuild
    // the root level.
    if (board_style_from_name(name, chosen)) {
        settings_.board_style = chosen;
        settings_.write();
        return false;
    }
    if (name != kZoomTypesMenu) {
        return false;
    }
    for (const BoardStyle style : kZoomTypes) {
        items.push_back(
            row(WString(board_style_name(style)).c_str(), settings_.board_style == style));
    }
    items.push_back(row(u"Cancel", false, kCancelKind));
    return true;
}

void MainForm::root_items(WString& caption, std::vector<MenuItem>& items) {
    // Commands and toggles come back to the root level: keep its title.
    caption = properties_.translate(kRootMenu);
    SkinChoiceMenu::offer_language_row(items);
    items.push_back(row(kLayoutsMenu));
    items.push_back(row(u"Smart_Zoom", settings_.smart_zoom));
    items.push_back(row(u"default_keyboard", startup_wanted_));
    items.push_back(row(kZoomTypesMenu));
    SkinChoiceMenu::offer_skin_row(items);
    items.push_back(row(u"About"));
    items.push_back(row(u"Close", false, kCancelKind));
}

// Results are not checked: a failed copy or delete leaves the entry as it
// is, and the next start reads its state from the file system again.
void MainForm::update_startup_entry() {
    // Toggling twice still counts as a change; the entry is then copied or removed again to match
    // the state it started in.
    if (!startup_changed_) {
        return;
    }
    FileInfo entry(kStartupEntryPath);
    entry.set_read_only(false);
    if (startup_wanted_) {
        selector_.set_read_only(false);
        entry.set_read_only(false);
        selector_.copy_to(kStartupEntryPath);
    } else {
        entry.set_read_only(false);
        entry.remove();
    }
}

}  // namespace magniva

/*
 * Runs the home screen: a paged icon grid loaded from and saved to a page file, a lock panel, a
 * first-use drag hint, the menus, and the sub-screens it owns and opens. The item store's events
 * drive most changes: chosen programs, files, links and contacts become icons on the current page,
 * and flags open screens or menus. The arrangement is saved when it may have changed: after a
 * load, on keys, after additions, on ticks that see a new change count, before a skin reload and
 * on destruction. A repeating timer posts status events that refresh the clock.
 */
#include "shell/home/FormMain.h"

#include <algorithm>
#include <map>
#include <utility>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/FileSystem.h"
#include "framework/foundation/io/MemoryWriter.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/foundation/scheduler/Stopwatch.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/menus/MenuRow.h"
#include "framework/skin/tree/Binding.h"
#include "shell/app/ScreenMode.h"
#include "shell/app/ZoomAnimation.h"
#include "shell/calendar/FormCalendar.h"
#include "shell/contacts/FormContact.h"
#include "shell/contacts/FormContactsList.h"
#include "shell/device/RingProfile.h"
#include "shell/favorites/FormFavorites.h"
#include "shell/finder/FormFinder.h"
#include "shell/icons/Icon.h"
#include "shell/icons/IconFactory.h"
#include "shell/launch/Shortcuts.h"
#include "shell/pages/HomeGrid.h"
#include "shell/pages/MultiIcon.h"
#include "shell/pages/PageFile.h"
#include "shell/pages/PageStorage.h"
#include "shell/programs/FormList.h"
#include "shell/store/ItemStore.h"
#include "shell/tasks/FormTask.h"
#include "shell/tour/FormFirst.h"

namespace panemo {

namespace {

constexpr const WChar* kProgramName = u"Panemo";
constexpr const WChar* kVersion = u"1.3.1";
constexpr const WChar* kRowKind = u"MenuElement";
constexpr const WChar* kButtonBarKind = u"MenuElement4Buttons";
constexpr const WChar* kPageFile = u"%app_path%/pages.db";
// Interval of the status timer; each firing posts a refresh_status event and arms the timer again.
constexpr double kTickSeconds = 5.0;

// A menu row with an empty second field and the given element kind and check mark.
MenuItem row(WStringView name, WStringView kind = {}, bool checked = false) {
    MenuItem item{WString(name), WString()};
    item.kind = kind;
    item.checked = checked;
    return item;
}

// Without an item store, the event is dropped.
void post(const ShellEvent& event) {
    if (ItemStore* store = ItemStore::instance()) {
        store->post(event);
    }
}

ShellEvent status_event() {
    ShellEvent event;
    event.refresh_status = true;
    return event;
}

}  // namespace

FormMain::FormMain(Properties& properties)
    : Form(properties),
      menu_(&menu_, properties, this, u"Menu", kRowKind),
      about_(properties, this, kVersion),
      skin_choice_(properties, kProgramName, WString()),
      storage_(expand_path_macros(kPageFile)) {
    // Times the construction for the log line below.
    Stopwatch clock;
    program_list_ = std::make_unique<FormList>(properties);
    task_list_ = std::make_unique<FormTask>(properties);
    contacts_list_ = std::make_unique<FormContactsList>(properties);
    contact_card_ = std::make_unique<FormContact>(properties);
    tour_ = std::make_unique<FormFirst>(properties, *this);
    calendar_ = std::make_unique<FormCalendar>(properties);
    finder_ = std::make_unique<FormFinder>(properties);
    favorites_ = std::make_unique<FormFavorites>(properties);
    lifecycle_.load_and_pump(properties);
    // first starts false, so the drag hint stays off unless the registry read sets it.
    bool first = false;
    registry_read_bool(kSettingsKey, u"First", &first);
    // tick clears this and writes First as 0 the first time drag mode is seen.
    drag_hint_pending_ = first;
    registry_read_bool(kSettingsKey, u"Lock", &lock_enabled_);
    log_stream() << "load FormMain fill page " << clock.elapsed() << "\n";
    // An immediate status event fills the clock before the first timer firing.
    post(status_event());
    tick_timer_.after(kTickSeconds);
    ScreenLifecycle::pump();
    apply_layout();
}

FormMain::~FormMain() {
    // Cancelled first, so no further status events are posted from a form that is being destroyed.
    tick_timer_.cancel();
    // An icon still lifted would be missing from the file.
    if (page_) {
        page_->force_drop();
    }
    // Saved after the forced drop. save_pages does nothing without a page node.
    save_pages();
    registry_write_dword(kSettingsKey, u"Lock", lock_enabled_ ? 1 : 0);
    if (Application* app = Application::instance()) {
        app->remove_modal_form(tour_.get(), false);
        app->remove_modal_form(&menu_, false);
    }
}

void FormMain::reload_skin(Properties& properties) {
    // Moves made since the last save are kept over the rebuild.
    if (page_) {
        save_pages();
    }
    load(properties);
}

void FormMain::load(Properties& properties) {
    // A skin without a FormMain section throws.
    if (!load_from_skin(properties, u"FormMain")) {
        throw_node_not_found_in_skin(u"FormMain");
    }
    bind_nodes();
    lock_.reset(properties);
    dragtext_->set_text(properties.translate(u"FIRST_DRAG_TEXT"));
    dragpanel_->set_visible(false);
    // Cleared so load_pages can set them from the records. add_missing_action_icons then adds a
    // plus or a task icon that the file lacked.
    has_plus_icon_ = false;
    has_task_icon_ = false;
    load_pages();
    add_missing_action_icons();
    if (ItemStore* store = ItemStore::instance()) {
        // A SORTING_NAME of "LAST" gives order 1. Anything else, including a missing key (read as
        // "FIRST"), gives 0.
        store->set_name_order(properties.get(u"SORTING_NAME", u"FIRST") == u"LAST" ? 1 : 0);
    }
    // The grid of this screen may move icons on to later pages: that is the
    // arrangement as loaded, which a page file kept as it was must not be
    // written over for.
    apply_layout();
    storage_.set_loaded_pages(page_bytes());
    save_pages();
}

void FormMain::bind_nodes() {
    btn_back_ = nullptr;
    bind_child_or_throw(page_, *this, u"page", nullptr);
    lock_.bind(*this, this);
    // dragpanel_ is bound before btn_back_ and dragtext_, which are looked up inside it.
    bind_child_or_throw(dragpanel_, *this, u"dragpanel", nullptr);
    bind_button_or_throw(btn_back_, *dragpanel_, u"btnBack", this);
    bind_child_or_throw(dragtext_, *dragpanel_, u"dragtext", nullptr);
}

void FormMain::add_missing_action_icons() {
    // The flags are copied here and not changed. Each missing icon goes at the end of page 0.
    for (auto [kind, present] : {std::pair{u"plus", has_plus_icon_}, {u"task", has_task_icon_}}) {
        if (!present) {
            append_icon(create_icon(kind, skin_properties(), ShellItem{}), 0);
        }
    }
}

void FormMain::append_icon(std::unique_ptr<Icon> icon, int page) {
    // Appends at the end: the position is the page's current icon count.
    page_->add_icon(page, page_->icon_count(page), std::move(icon));
}

void FormMain::append_to_current_page(std::unique_ptr<Icon> icon) {
    append_icon(std::move(icon), page_->current_page());
}

// The icon pages ---------------------------------------------------------

void FormMain::apply_layout() {
    if (!page_) {
        return;
    }
    const ScreenInfo screen = get_screen_info();
    // The screen size is scaled down by the skin's shift; for example, 480 >> 1 = 240 with a shift
    // of 1.
    const int shift = skin_properties().scale_shift();
    // A skin whose folder title is "light" always gets the grid. Other skins get it only for
    // orientations 0 to 3, and any other value leaves the grid as it was.
    const bool light = file_title(skin_properties().skin_path()) == u"light";
    const HomeGrid grid =
        home_grid(screen.width >> shift, screen.height >> shift, is_windowed(), light);
    if (light) {
        // The page dots show turned too: they are the one sign of the other
        // pages, and the skin's cells leave room for them on a turned screen.
        page_->set_bottom_visible(true);
        page_->set_grid(grid.columns, grid.rows, grid.per_page);
    } else if (screen.orientation >= 0 && screen.orientation <= 3) {
        page_->set_grid(grid.columns, grid.rows, grid.per_page);
    }
}

// The icons glide to new cells while the user watches. A grid changed while
// the home screen was not seen (the screen turned behind another program)
// stands laid out at once: glided there, the first frames seen again would
// show the old arrangement on the new screen.
void FormMain::settle_unseen_layout() {
    Application* app = Application::instance();
    // Nothing is done while frames are shown, because then the glide plays in view.
    if (!app || !page_ || app->game_base().shows_frames()) {
        return;
    }
    const ScreenInfo area = app->get_client_rect();
    // Lays the form out to the usable client area before settling, so the icons land in the new
    // cells.
    place(area.usable_width, area.usable_height);
    page_->settle_icons();
}

bool FormMain::load_pages() {
    const PageStorage::Loaded loaded = storage_.load();
    if (loaded.empty) {
        // An empty page file gets the default page, and the load's completeness is still returned.
        build_default_page();
        return loaded.complete;
    }
    for (const PageRecord& record : loaded.records) {
        // The plus and task flags stop add_missing_action_icons from adding a second icon of
        // either kind.
        if (record.kind == u"plus") {
            has_plus_icon_ = true;
        } else if (record.kind == u"task") {
            has_task_icon_ = true;
        } else if (record.kind == u"contact" || !is_applet_kind(record.kind)) {
            log_stream() << "Load pages : " << record.kind << " " << record.parameter << "\n";
        }
        append_icon(create_icon(record.kind, skin_properties(), item_for_record(record)),
                    record.page);
    }
    return loaded.complete;
}

std::vector<uint8_t> FormMain::page_bytes() const {
    MemoryWriter writer;
    // A failed page save yields no bytes, not a partial buffer.
    if (!page_->save(writer)) {
        return {};
    }
    return std::move(writer.bytes);
}

bool FormMain::save_pages() {
    // Returns false without touching storage when there is no page node, for example before the
    // first load.
    return page_ && storage_.save(page_bytes());
}

void FormMain::build_default_page() {
    // Flags are set first, so add_missing_action_icons adds nothing after a default page.
    has_plus_icon_ = true;
    has_task_icon_ = true;
    static constexpr WStringView kFirst[] = {u"plus", u"phone", u"sms",
                                             u"task", u"email", u"battery"};
    static constexpr WStringView kSecond[] = {u"profile", u"clock", u"memory", u"operator",
                                              u"bluetoothstatus"};
    for (WStringView kind : kFirst) {
        append_icon(create_icon(kind, skin_properties(), ShellItem{}), 0);
    }
    ScreenLifecycle::pump();
    for (WStringView kind : kSecond) {
        append_icon(create_icon(kind, skin_properties(), ShellItem{}), 0);
    }
    ScreenLifecycle::pump();
    ItemStore* store = ItemStore::instance();
    if (!store) {
        return;
    }
    store->scan_programs();
    const std::vector<WString>& known = store->default_programs();
    for (const auto& [key, program] : store->programs()) {
        ScreenLifecycle::pump();
        // The lower-cased target title, for example "mail" for a target "Mail.exe". program_alias
        // runs for every program, but only names listed in default_programs get an icon.
        WString name = to_lower(file_title(program.target));
        program_alias(name, program.path);
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            continue;
        }
        ShellItem item;
        item.kind = name;
        item.path = program.path;
        append_icon(create_icon(name, skin_properties(), item), 0);
    }
}

// Input and time ------------------------------------------------------------

bool FormMain::on_key(const KeyEvent& event) {
    // Left or Right on release turns the page and returns false. Any other key event leaves drag
    // mode, saves, and goes to Element before returning true.
    if (!event.down && (event.code == KeyCode::Left || event.code == KeyCode::Right)) {
        page_->set_page(page_->page_position() + (event.code == KeyCode::Left ? -1 : 1));
        return false;
    }
    page_->stop_drag_mode();
    save_pages();
    // A key bound to the knob or a hint button still presses it.
    Element::on_key(event);
    return true;
}

void FormMain::tick(double seconds) {
    Element::tick(seconds);
    lock_.tick();
    // A drop or a deletion is saved at once: a program ended before it
    // leaves edit mode keeps what the user arranged.
    if (page_->arrangement_changes() != saved_changes_) {
        // saved_changes_ holds the count at the last save here, so each change saves once.
        saved_changes_ = page_->arrangement_changes();
        save_pages();
    }
    // The hint appears the first time drag mode is seen and is not offered again, because First is
    // written as 0.
    if (drag_hint_pending_ && page_->is_drag_mode()) {
        show_drag_hint(true);
        drag_hint_pending_ = false;
        registry_write_dword(kSettingsKey, u"First", 0);
    }
}

void FormMain::show_drag_hint(bool show) {
    // The panel, the input mode and the page's enabled state flip together, so the page ignores
    // input while the hint shows.
    dragpanel_->set_visible(show);
    if (Application* app = Application::instance()) {
        app->set_gx_input(show);
    }
    page_->set_enabled(!show);
}

void FormMain::refresh_clock() {
    lock_.refresh_clock();
}

// Only the icons whose state changed mark themselves dirty: a tick that
// finds nothing new draws nothing.
void FormMain::on_timer(Timer*) {
    post(status_event());
    // Armed again on each firing, so the timer repeats every kTickSeconds.
    tick_timer_.after(kTickSeconds);
}

void FormMain::on_click(Button* button, const ClickEvent&) {
    if (button == btn_back_) {
        show_drag_hint(false);
    }
}

// The item store's events ---------------------------------------------------

void FormMain::on_document_refresh(const ShellEvent& event) {
    // Events that come while the screen is first being built have nothing
    // to change yet.
    if (!page_) {
        return;
    }
    if (event.open_plus_menu) {
        log_stream() << "PlusMenu open\n";
        if (Node* panel = menu_.panel()) {
            // The menu panel zooms from the touch point carried in the event.
            panel->animation = std::make_unique<ZoomAnimation>(Point{event.x, event.y});
        }
        menu_.open(u"PlusMenu", WString(), true);
    }
    if (event.programs_chosen) {
        add_chosen_programs(event);
    }
    if (event.file_chosen || event.url_chosen) {
        ShellItem item;
        item.kind = event.file_chosen ? u"file" : u"url";
        // A file icon keeps the path alone. A url icon joins path and name with a "|||||"
        // separator; FormFavorites puts the link's name in path and its address in name.
        item.path = event.file_chosen ? event.path : event.path + u"|||||" + event.name;
        append_to_current_page(create_icon(item.kind, skin_properties(), item));
    }
    if (event.contacts_chosen) {
        add_chosen_contacts(event);
    }
    // One event can carry several flags, and each is handled in this order.
    open_screen(event);
    if (event.refresh_status) {
        refresh_clock();
    }
    if (event.lock_status_update) {
        lock_status_update();
    }
    if (event.layout_changed) {
        apply_layout();
        // The grid is applied first, then settled at once if the screen is not being shown.
        settle_unseen_layout();
    }
    if (event.open_profile_menu) {
        menu_.open(u"ProfileMenu", WString(), true);
    }
}

void FormMain::add_chosen_programs(const ShellEvent& event) {
    ItemStore* store = ItemStore::instance();
    for (const WString& name : event.names) {
        const std::map<WString, ShellItem>* items = nullptr;
        // Only the "link" and "setting" kinds pick a source map. A name not found in it gives an
        // icon built from an empty ShellItem.
        if (store && event.kind == u"link") {
            items = &store->programs();
        } else if (store && event.kind == u"setting") {
            items = &store->settings();
        }
        std::unique_ptr<Icon> icon;
        if (items) {
            auto found = items->find(name);
            icon = create_icon(event.kind, skin_properties(),
                               found == items->end() ? ShellItem{} : found->second);
        }
        append_to_current_page(std::move(icon));
    }
    // Saved once after all names, not once per icon.
    save_pages();
}

void FormMain::add_chosen_contacts(const ShellEvent& event) {
    ItemStore* store = ItemStore::instance();
    // Kinds other than "contact" add nothing but still save.
    if (event.kind == u"contact" && store) {
        for (int32_t id : event.contact_ids) {
            auto found = store->contacts().find(id);
            append_to_current_page(
                create_icon(u"contact", skin_properties(),
                            found == store->contacts().end() ? ShellItem{} : found->second));
        }
    }
    save_pages();
}

void FormMain::open_screen(const ShellEvent& event) {
    const Point point{event.x, event.y};
    if (event.open_tasks) {
        task_list_->on_layout_changed();
        task_list_->show(point);
    }
    if (event.open_calendar) {
        reenter_fullscreen();
        calendar_->show(point);
    }
    if (event.open_contact) {
        reenter_fullscreen();
        ItemStore* store = ItemStore::instance();
        const ContactInfo contact = store ? store->find_contact(event.contact_id) : ContactInfo{};
        // An oid of 0 means the contact was not found, or there was no store; no card is shown
        // then.
        if (contact.oid != 0) {
            contact_card_->show(contact, point);
        }
    }
}

// The lock screen -------------------------------------------------------------

void FormMain::set_lock(bool lock) {
    log_stream() << "LockScreen status lock " << lock_enabled_ << "\n";
    // With the lock disabled, only the queue is told.
    if (lock_enabled_) {
        log_stream() << "lock value=" << lock << "\n";
        if (dragpanel_->visible) {
            show_drag_hint(false);
        }
        Application* app = Application::instance();
        if (app) {
            app->set_gx_input(lock);
        }
        lock_.show(lock);
        page_->stop_drag_mode();
        ShellEvent engaged;
        engaged.lock_engaged = true;
        // lock_engaged makes the finder and the favorites close if they are shown.
        post(engaged);
        // Both locking and unlocking return to page 0.
        page_->set_page(0);
        page_->set_enabled(!lock);
        menu_.close();
        refresh_clock();
        if (app && app->is_windowed()) {
            app->set_windowed(!lock);
        }
    }
    LockPanel::tell_queue(lock);
}

void FormMain::on_drag(Button* button, DragEvent& event) {
    // Unlocks only when the knob's drag, measured against the form width, reports completion.
    if (button == lock_.knob() && lock_.drag(event.dx, width)) {
        set_lock(false);
        log_stream() << "remove_modal_form done\n";
    }
}

void FormMain::lock_status_update() {
    log_stream() << "LockScreen status update " << lock_enabled_ << "\n";
    // A disabled lock tells the queue it is unlocked. Either way the clock refreshes and the knob
    // returns to rest.
    if (!lock_enabled_) {
        LockPanel::tell_queue(false);
    }
    refresh_clock();
    lock_.rest_knob();
}

// The menus -------------------------------------------------------------------

void FormMain::fill_menu(void* context, const WString& name, WString& caption,
                         std::vector<MenuItem>& items) {
    // Only this form's menu is handled; empty names and Cancel are ignored.
    if (context != &menu_ || name.empty() || name == u"Cancel") {
        return;
    }
    // A name that yields rows opens that submenu. A name with no rows is treated as a command.
    root_items(name, items);
    if (!items.empty()) {
        caption = skin_properties().translate(name);
        return;
    }
    // A loaded skin or language is copied from the settings key to the weather key. Names the skin
    // choice does not handle run as commands.
    switch (skin_choice_.on_menu_command(name, items)) {
        case SkinChoiceResult::skin_loaded:
            copy_choice_to_weather(u"Skin");
            break;
        case SkinChoiceResult::language_loaded:
            copy_choice_to_weather(u"Language");
            break;
        case SkinChoiceResult::not_handled:
            run_command(name);
            break;
        default:
            break;
    }
}

void FormMain::root_items(const WString& name, std::vector<MenuItem>& items) const {
    if (name == u"PlusMenu") {
        items = {row(MenuRow::kButtonBarName, kButtonBarKind), row(u"Add"), row(u"Options"),
                 row(u"Cancel")};
    } else if (name == u"Add") {
        items = {row(u"Applications"), row(u"Settings"),  row(u"Contacts"),
                 row(u"Finder"),       row(u"Favorites"), row(u"Cancel")};
    } else if (name == u"Options") {
        // Check marks show the current state: LockScreen when the lock is enabled, WindowedMode
        // when the screen is not windowed.
        items = {row(u"LockScreen", {}, lock_enabled_), row(u"WindowedMode", {}, !is_windowed())};
        SkinChoiceMenu::offer_language_row(items);
        SkinChoiceMenu::offer_skin_row(items);
        items.push_back(row(u"Cancel"));
    } else if (name == u"ProfileMenu") {
        // Profiles 0, 1 and 2 are ring, vibrate and silent, the same mapping that run_command
        // passes to choose_profile.
        const int current = ring_profile();
        items = {row(u"ProfileRing", u"MenuElementRing", current == 0),
                 row(u"ProfileVibrate", u"MenuElementVibrate", current == 1),
                 row(u"ProfileSilent", u"MenuElementSilent", current == 2), row(u"Cancel")};
    }
}

void FormMain::run_command(const WString& name) {
    Application* app = Application::instance();
    ItemStore* store = ItemStore::instance();
    if (name == u"Exit" && app) {
        app->quit();
    } else if (name == u"About") {
        about_.show_page(0, 0);
    } else if (name == u"Minimize" && app) {
        app->minimize();
    } else if (name == u"Help") {
        open_help();
    } else if (name == u"Applications" || name == u"Settings") {
        const bool programs = name == u"Applications";
        if (store) {
            // Only the chosen list is scanned. Without a store, nothing is scanned and the list is
            // not shown.
            programs ? store->scan_programs() : store->scan_settings();
        }
        reenter_fullscreen();
        if (store) {
            program_list_->show(programs ? store->programs() : store->settings(),
                                programs ? u"link" : u"setting");
        }
    } else if (name == u"Contacts") {
        Stopwatch clock;
        if (store) {
            store->fill_contacts();
        }
        log_stream() << "Contacts open " << clock.elapsed() << "\n";
        reenter_fullscreen();
        contacts_list_->show();
    } else if (name == u"Finder") {
        reenter_fullscreen();
        finder_->show();
    } else if (name == u"Favorites") {
        reenter_fullscreen();
        favorites_->show();
    } else if (name == u"ProfileRing" || name == u"ProfileVibrate" || name == u"ProfileSilent") {
        choose_profile(name == u"ProfileRing" ? 0 : name == u"ProfileVibrate" ? 1 : 2);
    } else if (name == u"LockScreen") {
        // Only toggles the setting; the destructor writes it to the registry.
        lock_enabled_ = !lock_enabled_;
        log_stream() << "LockScreen changed " << lock_enabled_ << "\n";
    } else if (name == u"WindowedMode") {
        set_window_mode(!is_windowed());
        // The grid is applied at once for the new window size.
        apply_layout();
    }
}

void FormMain::choose_profile(int profile) {
    profile_ = profile;
    set_ring_profile(profile);
    // Posts a status event so the status refreshes with the new profile.
    post(status_event());
}

void FormMain::copy_choice_to_weather(WStringView value_name) {
    WString value;
    // Copies only when the settings value can be read.
    if (registry_read_string(kSettingsKey, value_name, value)) {
        registry_write_string(kWeatherKey, value_name, value);
    }
}

void FormMain::open_help() {
    const WString page = skin_properties().translate(u"Help_link");
    // The help page's file name comes from the skin's translations, so each language can name its
    // own page.
    execute_file(expand_path_macros(u"%app_path%/help/" + page), u"");
}

// The gestures tour ---------------------------------------------------------

void FormMain::show_tour(bool show) {
    // Leaves drag mode before the tour is shown or hidden.
    page_->stop_drag_mode();
    reenter_fullscreen();
    tour_->set_shown(show);
}

bool FormMain::tour_shown() const {
    return tour_->shown();
}

}  // namespace panemo

/*
 * Builds and keeps the shell's item store, filling it in a fixed order at construction: the device
 * log, the settings cache, the lists of known kinds, the device info, the status applets named in
 * the registry, the applet scan, the derived status applets, and the contacts. Applets are keyed
 * by lower-cased library file name, a comma and their index; programs by shortcut path or "Applet"
 * and a known kind; contacts by oid. Icons of applets and programs go into one IconCache, which is
 * saved again by the destructor. The ContactsListener callbacks keep the contacts map current and
 * tell the listeners through notify.
 */
#include "shell/store/ItemStore.h"

#include <algorithm>
#include <span>
#include <string>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/FileInfo.h"
#include "framework/foundation/io/FileSearch.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/io/TextFileWriter.h"
#include "framework/foundation/libraries/AppletLibrary.h"
#include "framework/foundation/phone/PhoneServices.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/foundation/registry/RegistryReadScope.h"
#include "framework/foundation/scheduler/Stopwatch.h"
#include "framework/foundation/strings/Strings.h"
#include "shell/calendar/CalendarModel.h"
#include "shell/launch/FileIcons.h"
#include "shell/launch/Shortcuts.h"
#include "shell/status/StatusApplets.h"
#include "shell/store/SettingsCache.h"

namespace panemo {

namespace {

// The program kinds the shell knows by name: a shortcut to one of them is
// stored as that kind.
constexpr WStringView kDefaultPrograms[] = {
    u"phone",        u"email",    u"sms",      u"contacts",   u"calendar", u"ie",
    u"camera",       u"fexplore", u"shfind",   u"notes",      u"pword",    u"pxl",
    u"ppt",          u"pimg",     u"calc",     u"peghelp",    u"tmail",    u"sim_mgr",
    u"pmsnlauncher", u"weather",  u"wmplayer", u"activesync", u"tasks",    u"file",
};

// The status kinds the shell knows by name, copied into default_status_kinds_ at construction.
constexpr WStringView kDefaultStatusKinds[] = {
    u"profile",  u"clock",           u"memory",          u"bluetooth",   u"battery",
    u"operator", u"sscreenrotation", u"bluetoothstatus", u"devicesleep", u"wifi",
};

// The status kinds whose applet may be named in the registry, in the order
// they are read.
constexpr WStringView kOverridableKinds[] = {
    u"memory", u"bluetooth", u"clock", u"battery", u"operator", u"wifi",
};

// An entry the shell adds whatever the scans find: the key it is stored under, its kind and its
// title.
struct BuiltIn {
    WStringView key;
    WStringView kind;
    WStringView title;
};

// The phone, SMS and e-mail are the shell's own, whatever the start menu
// holds.
constexpr BuiltIn kBuiltInPrograms[] = {
    {u"AppletPhone", u"phone", u"Phone"},
    {u"AppletSms", u"sms", u"Sms"},
    {u"AppletEmail", u"email", u"Email"},
};

// Added after every applet library is scanned, so each replaces any applet stored under the same
// key.
constexpr BuiltIn kBuiltInSettings[] = {
    {u"AppletProfile", u"profile", u"Profile"},
    {u"AppletScreenRotation", u"sscreenrotation", u"ScreenRotation"},
    {u"AppletBluetoothStatus", u"bluetoothstatus", u"BluetoothStatus"},
    {u"AppletDeviceSleep", u"devicesleep", u"DeviceSleep"},
};

// Lets the window breathe between long steps; a tool or a test without an
// application has no window to keep alive.
void pump() {
    if (Application* app = Application::instance()) {
        app->pump_messages();
    }
}

void add_builtins(std::map<WString, ShellItem>& items, std::span<const BuiltIn> builtins) {
    for (const BuiltIn& builtin : builtins) {
        ShellItem& item = items[WString(builtin.key)];
        // operator[] finds or creates the entry; the reset drops every field an earlier scan set,
        // so the built-in always ends up with only these three fields filled.
        item = ShellItem();
        item.kind = WString(builtin.kind);
        item.key = WString(builtin.key);
        item.title = WString(builtin.title);
    }
}

// The digits are ASCII, so each char widens to the same char16_t; for example 17 gives "17".
WString decimal(uint64_t value) {
    const std::string digits = std::to_string(value);
    return WString(digits.begin(), digits.end());
}

// A zero-ended text field of the applet record.
template <size_t N>
WString field_text(const char16_t (&field)[N]) {
    // The text ends at the first zero; a field with none takes all N characters.
    return WString(field, std::find(field, field + N, u'\0'));
}

bool is_listed(std::span<const WString> list, WStringView name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

ItemStore::ItemStore() : calendar_(std::make_unique<CalendarModel>()) {
    // Afresh: removed first, so the new file is the user's alone whatever
    // the old one allowed.
    FileInfo(kDeviceLogPath).remove();
    device_log_ = std::make_unique<TextFileWriter>(kDeviceLogPath, 1);
    pump();
    // Loaded before any scan adds icons; the destructor saves the same cache.
    load_settings_cache(icons_);
    pump();
    default_programs_.assign(std::begin(kDefaultPrograms), std::end(kDefaultPrograms));
    default_status_kinds_.assign(std::begin(kDefaultStatusKinds), std::end(kDefaultStatusKinds));
    device_model_ = get_oem_info();
    write_device_log(u"Device Info " + get_device_info() + u"\nDevice Name " + device_model_ +
                     u"\n");
    pump();
    // The overrides must be read before the scan, since scan_applet_library gives an applet the
    // kind of the override that names its key; the derivation must run after it, as it walks the
    // scanned settings, and runs only when the registry named no applet at all.
    const bool overridden = read_status_overrides();
    scan_settings();
    if (!overridden) {
        derive_status_overrides();
    }
    // Also registers the contacts session as the window's notifier, which the destructor clears.
    fill_contacts();
    pump();
}

ItemStore::~ItemStore() {
    if (Application* app = Application::instance()) {
        // The window mode is stored as 1 (windowed) or 0.
        registry_write_dword(kProgramKey, u"WindowedMode", app->is_windowed() ? 1 : 0);
        // The window must not hand messages to a session that is gone.
        app->game_base().set_contact_notifier(nullptr);
    }
    save_settings_cache(icons_);
}

void ItemStore::write_device_log(WStringView text) {
    *device_log_ << text;
}

// True when the registry named an applet for at least one kind; a kind without a value gets no
// entry.
bool ItemStore::read_status_overrides() {
    bool found = false;
    for (const WStringView kind : kOverridableKinds) {
        WString applet;
        if (registry_read_string(kProgramKey, kind, applet)) {
            status_overrides_[WString(kind)] = applet;
            found = true;
        }
    }
    return found;
}

// Kept in the registry, so that later starts take them as read and the user
// may name other applets.
void ItemStore::derive_status_overrides() {
    // Each applet whose key maps to a status kind on this device model is written to the registry,
    // recorded and given that kind; when two keys map to one kind, both items take the kind but
    // the later key in map order is what the registry and the map keep.
    for (auto& [key, item] : settings_) {
        const WString kind = status_kind_for_applet(key);
        log_stream() << "find applet " << kind << "\n";
        if (kind.empty()) {
            continue;
        }
        registry_write_string(kProgramKey, kind, key);
        status_overrides_[kind] = key;
        item.kind = kind;
    }
}

WString ItemStore::status_kind_for_applet(WStringView applet_key) const {
    return applet_status_kind(device_model_, applet_key);
}

void ItemStore::scan_settings() {
    // The scan runs once per store; later calls return at once, so applets added afterwards are
    // not seen.
    if (settings_scanned_) {
        return;
    }
    FileSearchResult found;
    // A folder pattern that names no folder: the libraries lie in the
    // system folder itself.
    find_files(found, expand_path(u"%windows%"), u"*.cpl", u"donotsearchfolders", false);
    write_device_log(u"Settings applets :\n");
    log_stream() << "Settings applets num is " << static_cast<int>(found.files.size()) << "\n";
    for (const WString& path : found.files) {
        log_stream() << path << "\n";
    }
    for (const WString& path : found.files) {
        pump();
        // One pump per library, since opening and inquiring a library may take long.
        scan_applet_library(path);
    }
    // Built-ins come last, so they win over any applet of the same key.
    add_builtins(settings_, kBuiltInSettings);
    settings_scanned_ = true;
}

AppletLibrary* ItemStore::applet_library(const WString& path, bool& opened) {
    opened = false;
    // A library already held comes back with opened false, so its init is not called a second
    // time.
    if (auto it = applet_libraries_.find(path); it != applet_libraries_.end()) {
        return it->second.get();
    }
    std::unique_ptr<AppletLibrary> library = AppletLibrary::open(path);
    if (!library) {
        return nullptr;
    }
    opened = true;
    // The map owns the library; the returned pointer stays valid as long as the store.
    return (applet_libraries_[path] = std::move(library)).get();
}

void ItemStore::scan_applet_library(const WString& path) {
    // The lower-cased file name is the prefix of every key of this library.
    const WString file = to_lower(file_name(path));
    log_stream() << "library_path: " << path << "\n";
    log_stream() << "cpl: " << file << "\n";
    bool opened = false;
    const AppletLibrary* library = applet_library(path, opened);
    if (!library) {
        log_stream() << "applet_fun is null\n";
        return;
    }
    // Init runs only on the call that opened the library; a zero result ends the scan of it before
    // anything reaches the device log.
    if (opened && library->call(kAppletInit, 0, nullptr) == 0) {
        log_stream() << "Initialization of library " << path << "failed\n";
        return;
    }
    // A count of zero or less adds no applet.
    const int count = library->call(kAppletGetCount, 0, nullptr);
    WString text = u"library_path: " + path + u" Cpl: " + file + u"\n";
    log_stream() << text;
    for (int i = 0; i < count; ++i) {
        // For example index 17 of "cplmain.cpl" gives "cplmain.cpl,17"; an applet already held
        // keeps its item and is not inquired again.
        const WString key = file + u"," + decimal(static_cast<uint64_t>(i));
        if (settings_.count(key) != 0) {
            continue;
        }
        NewAppletInfo info{};
        // The record's size is filled in before the call that fills the rest.
        info.size = sizeof info;
        library->call(kAppletNewInquire, i, &info);
        const WString name = field_text(info.name);
        const WString line = u"Name {" + name + u"} Info {" + field_text(info.info) + u"}  i=" +
                             decimal(static_cast<uint64_t>(i)) + u" Icon=" + decimal(info.icon) +
                             u"\n";
        log_stream() << line;
        text += line;
        if (info.icon == 0) {
            continue;  // nothing to show: not offered
        }
        ShellItem item;
        item.kind = u"setting";
        item.key = key;
        item.title = name;
        // An applet an override names takes that override's status kind in place of "setting".
        const auto owner =
            std::find_if(status_overrides_.begin(), status_overrides_.end(),
                         [&](const auto& override) { return override.second == key; });
        if (owner != status_overrides_.end()) {
            item.kind = owner->first;
        }
        // The applet's icon value is held as its handle under the applet key, which find_setting
        // needs besides the item.
        icons_.add(key, info.icon);
        settings_[key] = std::move(item);
    }
    // The text also holds the lines of applets skipped for having no icon.
    write_device_log(text);
}

WString ItemStore::shortcut_target(const WString& shortcut_path) {
    auto it = shortcut_targets_.find(shortcut_path);
    if (it == shortcut_targets_.end()) {
        // Resolved on the first request only; whatever resolve_shortcut returned, empty or not, is
        // kept for later calls.
        it = shortcut_targets_.emplace(shortcut_path, resolve_shortcut(shortcut_path)).first;
    }
    return it->second;
}

void ItemStore::scan_programs() {
    FileSearchResult found;
    find_files(found, expand_path(u"%start_menu%"), u"*.lnk", u"*", true);
    pump();
    WString lines;
    for (const WString& shortcut : found.files) {
        pump();
        // Shortcut files titled "icon" are skipped, and a shortcut already stored under its own
        // path is not read again.
        if (file_title(shortcut) != u"icon" && programs_.count(shortcut) == 0) {
            add_shortcut(shortcut, lines);
        }
    }
    // Built-ins are added again at every scan, replacing any program stored under the same key.
    add_builtins(programs_, kBuiltInPrograms);
    // Only the first scan's lines reach the device log; later scans send theirs to log_stream
    // alone.
    if (first_program_scan_) {
        write_device_log(u"Application applets :\n" + lines);
        first_program_scan_ = false;
    }
}

void ItemStore::add_shortcut(const WString& shortcut, WString& lines) {
    const WString target = shortcut_target(shortcut);
    const WString line = u"exe " + shortcut + u" " + target + u"\n";
    log_stream() << line;
    lines += line;
    ShellItem item;
    item.kind = u"link";
    item.path = shortcut;
    item.title = file_title(shortcut);
    item.target = target;
    // The icon is loaded under the shortcut path even for a shortcut that is then not stored.
    add_program_icon(shortcut);
    WString name = to_lower(file_title(target));
    program_alias(name, shortcut);
    if (name == u"cprog") {
        return;  // the built-in phone stands for the phone program
    }
    // A target whose lower-cased title is a known kind, such as "calc", is stored as "Appletcalc"
    // with kind "calc", so a later shortcut to the same kind replaces it; any other keeps kind
    // "link" under its shortcut path.
    if (is_listed(default_programs_, name)) {
        item.kind = name;
        programs_[u"Applet" + name] = std::move(item);
    } else {
        programs_[shortcut] = std::move(item);
    }
}

std::optional<platform::IconHandle> ItemStore::program_icon(WStringView key) const {
    return icons_.find(key);
}

std::optional<platform::IconHandle> ItemStore::add_program_icon(const WString& path) {
    if (const auto cached = icons_.find(path)) {
        return cached;
    }
    const platform::IconHandle icon = shell_file_icon(path);
    // A zero handle means no icon and is not cached, so the next request asks for it again.
    if (icon == 0) {
        return std::nullopt;
    }
    return icons_.add(path, icon);
}

std::pair<ShellItem, std::optional<platform::IconHandle>> ItemStore::find_setting(
    WStringView key) const {
    auto it = settings_.find(WString(key));
    if (it == settings_.end()) {
        return {};
    }
    // The icon is looked up under the same key as the item; either one missing gives the default
    // pair.
    auto icon = icons_.find(key);
    if (!icon) {
        return {};
    }
    return {it->second, icon};
}

WString ItemStore::status_applet(WStringView status_kind) const {
    auto it = status_overrides_.find(WString(status_kind));
    return it == status_overrides_.end() ? WString() : it->second;
}

WString ItemStore::contact_display_name(const ContactInfo& contact) const {
    WString name;
    contact_display_name(contact, name);
    return name;
}

// For example first name "Ann" and last name "Lee" give "Ann Lee", or "Lee Ann" when name_order_
// is 1; with only one name there is no space, and with neither the company is used.
void ItemStore::contact_display_name(const ContactInfo& contact, WString& name) const {
    const bool last_first = name_order_ == 1;
    const WString& first = last_first ? contact.last_name : contact.first_name;
    const WString& second = last_first ? contact.first_name : contact.last_name;
    name = first;
    if (!first.empty() && !second.empty()) {
        name += u" ";
    }
    name += second;
    if (name.empty()) {
        name = contact.company;
    }
}

void ItemStore::store_contact(const ContactInfo& contact) {
    // operator[] finds or creates the entry under the oid cast to int32_t; the reset clears the
    // fields left by an earlier record.
    ShellItem& item = contacts_[static_cast<int32_t>(contact.oid)];
    item = ShellItem();
    item.kind = u"contact";
    item.contact = contact;
    item.display_name = contact_display_name(contact);
}

void ItemStore::post(const ShellEvent& event) {
    if (!event.refresh_status) {
        notify(event);
        return;
    }
    // The scope is declared before notify and ends at the return, so every read the listeners make
    // during this notify falls within it.
    const RegistryReadScope one_snapshot;
    notify(event);
}

void ItemStore::fill_contacts() {
    Stopwatch stopwatch;
    std::vector<ContactInfo> all;
    // Every contact is read from the phone in one call before any is stored.
    contacts_session_.load_all(all);
    // One stream for the whole list: each log_stream() reads the registry,
    // which thousands of contacts would pay once each.
    const LogStreamRef log = log_stream();
    log << "fill_contacts load_contacts " << stopwatch.elapsed() << "\n";
    for (const ContactInfo& contact : all) {
        // An item the phone could not read has no oid to be found by.
        if (contact.oid == 0) {
            continue;
        }
        store_contact(contact);
        log << "fill_contacts id" << static_cast<int>(contact.oid) << " " << contact.first_name
            << "\n";
    }
    log << "fill_contacts list " << stopwatch.elapsed() << "\n";
    // Registered only after the whole list is stored; the destructor sets it to null again.
    if (Application* app = Application::instance()) {
        app->game_base().set_contact_notifier(&contacts_session_);
    }
}

ContactInfo ItemStore::find_contact(int32_t contact_id) {
    if (auto it = contacts_.find(contact_id); it != contacts_.end()) {
        return it->second.contact;
    }
    ContactInfo contact;
    contact.oid = static_cast<uint32_t>(contact_id);
    // Ids of zero or below are not asked of the phone; a failed load returns an empty record, and
    // only a loaded contact is stored.
    if (contact_id <= 0 || !contacts_session_.load_contact(contact)) {
        return ContactInfo();
    }
    store_contact(contact);
    return contact;
}

void ItemStore::on_contact_added(ContactsSession& session, const ContactInfo& contact) {
    // Notifications of any other session are ignored.
    if (&session != &contacts_session_) {
        return;
    }
    log_stream() << "on_contact_added for id:" << static_cast<int>(contact.oid) << "\n";
    store_contact(contact);
}

// Load progress is not followed.
void ItemStore::on_contacts_load_progress(ContactsSession&, int, int) {}

void ItemStore::on_contact_changed(ContactsSession& session, uint32_t oid) {
    if (&session != &contacts_session_) {
        return;
    }
    ContactInfo contact;
    contact.oid = oid;
    // The reloaded record replaces the held one before the listeners learn of the change.
    contacts_session_.load_contact(contact);
    store_contact(contact);
    ShellEvent event;
    event.contact_changed = true;
    event.contact_id = static_cast<int32_t>(oid);
    notify(event);
    log_stream() << "on_contact_changed for id:" << static_cast<int>(oid) << "\n";
}

void ItemStore::on_contact_removed(ContactsSession& session, uint32_t oid) {
    if (&session != &contacts_session_) {
        return;
    }
    log_stream() << "on_contact_removed for id:" << static_cast<int>(oid) << "\n";
    // Erasing an id that was never held changes nothing, but the listeners are still told.
    contacts_.erase(static_cast<int32_t>(oid));
    // The screens that show the contact learn of it as a change of a contact
    // the store no longer holds.
    ShellEvent event;
    event.contact_changed = true;
    event.contact_id = static_cast<int32_t>(oid);
    notify(event);
}

}  // namespace panemo

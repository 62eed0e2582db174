#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/foundation/pim/ContactsListener.h"
#include "framework/foundation/pim/ContactsSession.h"
#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"
#include "shell/store/IconCache.h"
#include "shell/store/ShellEvent.h"
#include "shell/store/ShellItem.h"

namespace foundation {
class AppletLibrary;
class TextFileWriter;
}  // namespace foundation

namespace panemo {

class CalendarModel;

// The home screen's data model, the shell's one Document: the programs of
// the start menu, the control-panel applets, the built-in kinds and the
// phone's contacts, the icons of programs and applets, and which applet a
// tap on each status icon opens. Every change reaches the listeners as a
// ShellEvent. One instance: ItemStore::instance().
class ItemStore : public Document<ShellEvent>, public ContactsListener {
public:
    // Reads the settings cache, scans the applets, reads or derives the
    // status applets and reads every contact, pumping window messages
    // between the steps.
    ItemStore();
    // Saves the window mode and the settings cache.
    ~ItemStore() override;

    static ItemStore* instance() {
        return static_cast<ItemStore*>(Document<ShellEvent>::instance());
    }

    // The shell's own registry key: the status applets, the window mode.
    static constexpr WStringView kProgramKey = u"HKEY_CURRENT_USER\\Software\\Ostrel\\Panemo";
    // The description of the device, its applets and its programs, written
    // afresh at every start.
    static constexpr WStringView kDeviceLogPath = u"%app_path%/device.log";

    // Tells the listeners of the event. The reads of a status refresh (every
    // live icon reads its state again) share one snapshot of the registry.
    void post(const ShellEvent& event);

    void fill_contacts();
    // The contact by id; loaded from the phone when not held yet; an empty
    // record (oid 0) when the phone does not have it either.
    ContactInfo find_contact(int32_t contact_id);
    // A copy of the applet or built-in setting and its icon; an empty item
    // and no icon when either is missing.
    std::pair<ShellItem, std::optional<platform::IconHandle>> find_setting(WStringView key) const;
    // The applet a status icon opens; empty when none is known.
    WString status_applet(WStringView status_kind) const;
    // The program a shortcut starts, resolved once and cached.
    WString shortcut_target(const WString& shortcut_path);
    void scan_programs();
    void scan_settings();
    std::optional<platform::IconHandle> program_icon(WStringView key) const;
    // The large shell icon of the path from the icon cache, loaded into it
    // on the first request; none when the file has no icon.
    std::optional<platform::IconHandle> add_program_icon(const WString& path);
    WString contact_display_name(const ContactInfo& contact) const;
    // The same into name, whose room is reused (a list row's kept buffer).
    void contact_display_name(const ContactInfo& contact, WString& name) const;
    // The status kind an applet key stands for on this device model;
    // empty when none.
    WString status_kind_for_applet(WStringView applet_key) const;

    // ContactsListener
    void on_contact_added(ContactsSession& session, const ContactInfo& contact) override;
    void on_contacts_load_progress(ContactsSession& session, int index, int total) override;
    void on_contact_changed(ContactsSession& session, uint32_t oid) override;
    void on_contact_removed(ContactsSession& session, uint32_t oid) override;

    CalendarModel& calendar() { return *calendar_; }
    const std::map<WString, ShellItem>& settings() const { return settings_; }
    const std::map<WString, ShellItem>& programs() const { return programs_; }
    const std::map<int32_t, ShellItem>& contacts() const { return contacts_; }
    const std::vector<WString>& default_programs() const { return default_programs_; }
    const std::vector<WString>& default_status_kinds() const { return default_status_kinds_; }
    IconCache& icons() { return icons_; }
    IconCache& small_icons() { return small_icons_; }
    // 1 shows contacts last name first; the home screen sets it from its
    // language's "SORTING_NAME".
    int32_t name_order() const { return name_order_; }
    void set_name_order(int32_t order) { name_order_ = order; }

    // The session whose notifications the store follows.
    ContactsSession& contacts_session() { return contacts_session_; }

private:
    bool read_status_overrides();
    void derive_status_overrides();
    void scan_applet_library(const WString& path);
    // The library of the path, opened on first use; null when it offers no
    // applet protocol. `opened` tells whether this call opened it.
    AppletLibrary* applet_library(const WString& path, bool& opened);
    // Stores the program a start-menu shortcut starts; its log line is
    // added to lines.
    void add_shortcut(const WString& shortcut, WString& lines);
    // Stores the contact under its oid.
    void store_contact(const ContactInfo& contact);
    void write_device_log(WStringView text);

    ContactsSession contacts_session_{this};
    std::unique_ptr<CalendarModel> calendar_;
    std::map<WString, ShellItem> settings_;
    std::map<WString, ShellItem> programs_;
    std::map<int32_t, ShellItem> contacts_;
    int32_t name_order_{0};
    std::vector<WString> default_programs_;
    std::vector<WString> default_status_kinds_;
    IconCache icons_;
    IconCache small_icons_;
    std::map<WString, WString> status_overrides_;
    std::map<WString, WString> shortcut_targets_;
    // Kept until the store goes, also those that failed to initialise.
    std::map<WString, std::unique_ptr<AppletLibrary>> applet_libraries_;
    bool settings_scanned_{false};
    std::unique_ptr<TextFileWriter> device_log_;
    bool first_program_scan_{true};
    WString device_model_;
};

}  // namespace panemo

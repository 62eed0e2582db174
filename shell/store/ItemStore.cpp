// Stand-in: the item store's behaviour is being written.
#include "shell/store/ItemStore.h"

#include "shell/calendar/CalendarModel.h"

ItemStore::ItemStore() : calendar_(std::make_unique<CalendarModel>()) {}

ItemStore::~ItemStore() = default;

void ItemStore::fill_contacts() {}

ContactInfo ItemStore::find_contact(int32_t contact_id) {
    auto it = contacts_.find(contact_id);
    return it == contacts_.end() ? ContactInfo{} : it->second.contact;
}

std::pair<ShellItem, std::optional<platform::IconHandle>> ItemStore::find_setting(
    WStringView key) const {
    auto it = settings_.find(WString(key));
    if (it == settings_.end()) {
        return {};
    }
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

WString ItemStore::shortcut_target(const WString& shortcut_path) {
    return shortcut_path;
}

void ItemStore::scan_programs() {}

void ItemStore::scan_settings() {}

std::optional<platform::IconHandle> ItemStore::program_icon(WStringView key) const {
    return icons_.find(key);
}

std::optional<platform::IconHandle> ItemStore::add_program_icon(const WString&) {
    return std::nullopt;
}

WString ItemStore::contact_display_name(const ContactInfo& contact) const {
    return contact.first_name;
}

WString ItemStore::status_kind_for_applet(WStringView) const {
    return {};
}

void ItemStore::on_contact_added(ContactsSession&, const ContactInfo&) {}
void ItemStore::on_contacts_load_progress(ContactsSession&, int, int) {}
void ItemStore::on_contact_changed(ContactsSession&, uint32_t) {}
void ItemStore::on_contact_removed(ContactsSession&, uint32_t) {}

/*
 * Turns a kind string into an icon through a fixed table of kinds and constructors. create_icon
 * looks the kind up by exact comparison and lets a link or setting take its item's own kind when
 * that kind is in the table. It returns null for a kind the table lacks, so callers must handle an
 * absent icon.
 */
#include "shell/icons/IconFactory.h"

#include <algorithm>
#include <iterator>

#include "shell/icons/Icon.h"
#include "shell/icons/links/BluetoothIcon.h"
#include "shell/icons/links/ContactIcon.h"
#include "shell/icons/links/ContactsIcon.h"
#include "shell/icons/links/DeviceSleepIcon.h"
#include "shell/icons/links/FileIcon.h"
#include "shell/icons/links/HelpIcon.h"
#include "shell/icons/links/LinkIcon.h"
#include "shell/icons/links/MSNIcon.h"
#include "shell/icons/links/PlusIcon.h"
#include "shell/icons/links/SettingLinkIcon.h"
#include "shell/icons/links/TaskIcon.h"
#include "shell/icons/links/UrlIcon.h"
#include "shell/status/ActiveSyncIcon.h"
#include "shell/status/BatteryIcon.h"
#include "shell/status/BluetoothStatusIcon.h"
#include "shell/status/CalendarIcon.h"
#include "shell/status/ClockIcon.h"
#include "shell/status/EmailIcon.h"
#include "shell/status/MemoryIcon.h"
#include "shell/status/OperatorIcon.h"
#include "shell/status/PhoneIcon.h"
#include "shell/status/ProfileIcon.h"
#include "shell/status/ScreenIcon.h"
#include "shell/status/SmsIcon.h"
#include "shell/status/TasksIcon.h"
#include "shell/status/WeatherIcon.h"
#include "shell/status/WifiIcon.h"

namespace panemo {

namespace {

using Maker = std::unique_ptr<Icon> (*)(Properties&, const ShellItem&);

// One instantiation per icon class gives each row a plain function pointer, and every listed class
// must be constructible from the properties and the item.
template <typename Kind>
std::unique_ptr<Icon> make(Properties& properties, const ShellItem& item) {
    return std::make_unique<Kind>(properties, item);
}

// The kind text, as given to create_icon or held by an item, paired with the maker of its icon
// class.
struct KindRow {
    WStringView kind;
    Maker make;
};

// Every kind that has an icon, compared exactly: "Calc" is no kind.
const KindRow kKinds[] = {
    // Links to programs; the program kinds have their own skin picture.
    {u"link", make<LinkIcon>},
    {u"shfind", make<LinkIcon>},
    {u"notes", make<LinkIcon>},
    {u"pword", make<LinkIcon>},
    {u"pxl", make<LinkIcon>},
    {u"ppt", make<LinkIcon>},
    {u"pimg", make<LinkIcon>},
    {u"fexplore", make<LinkIcon>},
    {u"sim_mgr", make<LinkIcon>},
    {u"tmail", make<LinkIcon>},
    {u"wmplayer", make<LinkIcon>},
    {u"calc", make<LinkIcon>},
    {u"camera", make<LinkIcon>},
    {u"ie", make<LinkIcon>},
    {u"intshrui", make<LinkIcon>},
    {u"mytkitapp", make<LinkIcon>},
    {u"wirelessmanager", make<LinkIcon>},
    {u"mmp", make<LinkIcon>},
    {u"sddialer", make<LinkIcon>},
    {u"plus", make<PlusIcon>},
    {u"battery", make<BatteryIcon>},
    {u"phone", make<PhoneIcon>},
    {u"pmsnlauncher", make<MSNIcon>},
    {u"sms", make<SmsIcon>},
    {u"email", make<EmailIcon>},
    // Links to settings pages; the applet kinds have their own skin picture.
    {u"setting", make<SettingLinkIcon>},
    {u"cplmain.cpl,5", make<SettingLinkIcon>},
    {u"cplmain.cpl,12", make<SettingLinkIcon>},
    {u"cplmain.cpl,8", make<SettingLinkIcon>},
    {u"cplmain.cpl,18", make<SettingLinkIcon>},
    {u"cplmain.cpl,9", make<SettingLinkIcon>},
    {u"tvout.cpl,0", make<SettingLinkIcon>},
    {u"cplmain.cpl,17", make<SettingLinkIcon>},
    {u"wlan_manager.cpl,0", make<SettingLinkIcon>},
    {u"oemcpl.cpl,0", make<SettingLinkIcon>},
    {u"wifisettings.cpl,0", make<SettingLinkIcon>},
    {u"cplmain.cpl,26", make<SettingLinkIcon>},
    {u"voicetagcpl.cpl,0", make<SettingLinkIcon>},
    {u"backlight.cpl,0", make<SettingLinkIcon>},
    {u"keylight.cpl,0", make<SettingLinkIcon>},
    {u"masterclear.cpl,0", make<SettingLinkIcon>},
    {u"cplmain.cpl,7", make<SettingLinkIcon>},
    {u"systeminfo.cpl,0", make<SettingLinkIcon>},
    {u"gprsauth.cpl,0", make<SettingLinkIcon>},
    {u"profilemanager.cpl,0", make<SettingLinkIcon>},
    {u"task", make<TaskIcon>},
    {u"contact", make<ContactIcon>},
    {u"calendar", make<CalendarIcon>},
    {u"memory", make<MemoryIcon>},
    {u"activesync", make<ActiveSyncIcon>},
    {u"profile", make<ProfileIcon>},
    {u"clock", make<ClockIcon>},
    {u"operator", make<OperatorIcon>},
    {u"bluetooth", make<BluetoothIcon>},
    {u"tasks", make<TasksIcon>},
    {u"file", make<FileIcon>},
    {u"peghelp", make<HelpIcon>},
    {u"contacts", make<ContactsIcon>},
    {u"weather", make<WeatherIcon>},
    {u"sscreenrotation", make<ScreenIcon>},
    {u"bluetoothstatus", make<BluetoothStatusIcon>},
    {u"url", make<UrlIcon>},
    {u"devicesleep", make<DeviceSleepIcon>},
    {u"wifi", make<WifiIcon>},
};

// A linear search returning the first row whose kind equals the text exactly, or null; the case of
// each letter counts.
const KindRow* find_kind(WStringView kind) {
    const auto row = std::find_if(std::begin(kKinds), std::end(kKinds),
                                  [kind](const KindRow& r) { return r.kind == kind; });
    return row == std::end(kKinds) ? nullptr : row;
}

}  // namespace

std::unique_ptr<Icon> create_icon(WStringView kind, Properties& properties, const ShellItem& item) {
    // The kind as given picks the row first. Link and setting are both in the table, so a null row
    // reaches the end only for any other kind the table lacks.
    const KindRow* row = find_kind(kind);
    // A link or a setting is recorded under its item's kind, and the page
    // file gives that kind's icon back: a program or an applet the shell
    // knows by name ("phone", "calendar", "wifi", ...) is that icon from
    // the start.
    if ((kind == u"link" || kind == u"setting") && !item.kind.empty()) {
        // Only link and setting redirect: a link whose item kind is "phone" gives a PhoneIcon,
        // while a "phone" icon whose item kind is "wifi" stays a PhoneIcon. The redirect can also
        // cross between the two generic kinds, so a setting whose item kind is "link" becomes a
        // LinkIcon. An empty or unlisted item kind keeps the generic icon.
        if (const KindRow* own = find_kind(item.kind)) {
            row = own;
        }
    }
    // Unknown kinds, such as "Calc" with its capital, give null rather than throwing; a found
    // maker builds the icon from the properties and the item.
    return row ? row->make(properties, item) : nullptr;
}

}  // namespace panemo

#pragma once

#include <cstdint>
#include <vector>

#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// The shell's one notification: built on the stack, the flags the poster
// means set, told to every listener of the item store in the order they
// registered. Each flag names what happened; the listeners that care react.
struct ShellEvent {
    bool open_plus_menu{false};      // the plus icon was tapped at (x, y)
    bool open_calendar{false};       // the calendar icon was tapped at (x, y)
    bool layout_changed{false};      // resolution or orientation changed
    bool programs_chosen{false};     // the program list chose `names` of `kind`
    bool refresh_programs{false};    // activation
    bool refresh_status{false};      // the status ticks: live icons re-read
    bool lock_status_update{false};  // "lockup" reached the running shell
    bool refresh_tasks{false};       // activation; the task screen
    bool refresh_contacts{false};    // activation
    bool refresh_files{false};       // activation
    bool open_tasks{false};          // the task icon was tapped at (x, y)
    bool open_contact{false};        // a contact icon: `contact_id` at (x, y)
    bool contacts_chosen{false};     // the contacts list chose `contact_ids`
    bool contact_changed{false};     // the phone changed or removed `contact_id`
    bool unused_14{false};
    bool lock_engaged{false};  // the lock screen engaged or released
    bool open_profile_menu{false};
    bool unused_17{false};
    bool file_chosen{false};  // the finder chose `path`
    bool url_chosen{false};   // favorites chose `path` titled `name`

    WString path;
    WString kind;
    WString unused_text;
    WString name;
    int32_t x{0};
    int32_t y{0};
    std::vector<int32_t> contact_ids;
    std::vector<WString> names;
    int32_t contact_id{0};
};

}  // namespace panemo

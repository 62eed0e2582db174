#include <string>
#include <vector>

#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceTool.h"

// The system's contacts program: "-card OID" shows a contact's card,
// "-edit OID" opens it for editing. Here both are recorded in the journal
// ("contact card 12", "contact edit 12"). Started with a view ("contacts",
// "calendar -d 20261214", "tasks", as the start menu's aliases and the shell
// start it) it records that under its own name ("poutlook contacts").
int poutlook_program(const std::vector<std::string>& args) {
    if (args.size() == 3 && (args[1] == "-card" || args[1] == "-edit")) {
        const std::string what = args[1].substr(1) + " " + args[2];
        platform::journal("contact", platform::utf8_to_utf16(what));
    } else if (args.size() >= 2) {
        std::vector<WString> view;
        for (size_t i = 1; i < args.size(); ++i) {
            view.push_back(platform::utf8_to_utf16(args[i]));
        }
        platform::journal("poutlook", platform::join_command_line(view));
    }
    return 0;
}

#include <string>
#include <vector>

#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceTool.h"

// The system's contacts program: "-card OID" shows a contact's card,
// "-edit OID" opens it for editing. Here both are recorded in the journal
// ("contact card 12", "contact edit 12").
int poutlook_program(const std::vector<std::string>& args) {
    if (args.size() == 3 && (args[1] == "-card" || args[1] == "-edit")) {
        const std::string what = args[1].substr(1) + " " + args[2];
        platform::journal("contact", platform::utf8_to_utf16(what));
    }
    return 0;
}

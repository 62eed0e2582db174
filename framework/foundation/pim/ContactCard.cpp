/*
 * Checks that an oid is a contact and, if so, starts the contacts program with "-card <oid>" or
 * "-edit <oid>". For example, oid 42 opened for editing gives "-edit 42".
 */
#include "framework/foundation/pim/ContactCard.h"

#include <string>

#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/Unicode.h"

namespace foundation {

bool open_contact_card(uint32_t oid, bool edit) {
    platform::PimStore* store = platform::PimStore::current();
    if (!store || store->folder_of(oid) != platform::kContactsFolder) {
        return false;
    }
    const std::string parameters = std::string(edit ? "-edit " : "-card ") + std::to_string(oid);
    return platform::launch(u"\\Windows\\poutlook.exe", platform::utf8_to_utf16(parameters));
}

}  // namespace foundation

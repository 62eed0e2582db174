/*
 * Loads an applet descriptor file into an AppletLibrary and answers applet messages from the
 * parsed list. open reads the whole file, bounded by the descriptor's size limit, and parses it.
 * call then serves the init, count and inquire messages; the inquire message fills the caller's
 * NewAppletInfo record through fill_record.
 */
#include "framework/foundation/libraries/AppletLibrary.h"

#include <cstring>
#include <string>

#include "framework/foundation/drawing/IconFile.h"
#include "framework/foundation/io/File.h"

namespace foundation {

namespace {

// Copies as much of the text as fits before the ending 0.
template <size_t N>
void copy_text(char16_t (&field)[N], const WString& text) {
    // Truncates to N-1 units so the ending 0 always fits. With N = 32 and a 40-unit text, 31 units
    // are copied and field[31] is 0.
    const size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), length * sizeof(char16_t));
    field[length] = 0;
}

bool fill_record(const platform::AppletEntry& applet, int32_t index, NewAppletInfo& record) {
    // The caller must first set size to the record's own size. Any other value is refused and
    // nothing is written.
    if (record.size != sizeof(NewAppletInfo)) {
        return false;
    }
    record.flags = 0;
    record.help_context = 0;
    // data carries the applet's index in the list.
    record.data = index;
    // An applet without an icon gets 0. Otherwise its icon file is loaded at the system icon size.
    record.icon = applet.icon.empty() ? 0 : load_icon_file(applet.icon, system_icon_size());
    copy_text(record.name, applet.name);
    copy_text(record.info, applet.info);
    // The help file field is always left empty.
    copy_text(record.help_file, WString());
    return true;
}

}  // namespace

std::unique_ptr<AppletLibrary> AppletLibrary::open(WStringView path) {
    File file(path, 0);
    if (!file.is_open()) {
        return nullptr;
    }
    const uint32_t size = file.size();
    // A file over the descriptor limit is refused before any memory is reserved for it.
    if (size > platform::AppletDescriptor::kMaxBytes) {
        return nullptr;
    }
    std::string text(size, '\0');
    // A short read gives no library at all rather than a partly parsed one.
    if (file.read(text.data(), static_cast<int>(size)) != static_cast<int>(size)) {
        return nullptr;
    }
    return std::make_unique<AppletLibrary>(platform::AppletDescriptor::parse(text));
}

AppletLibrary::AppletLibrary(platform::AppletDescriptor descriptor)
    : descriptor_(std::move(descriptor)) {}

int32_t AppletLibrary::call(uint32_t message, int32_t index, void* record) const {
    const auto& list = applets();
    switch (message) {
        case kAppletInit:
            // Init answers 1 only when the descriptor listed at least one applet.
            return list.empty() ? 0 : 1;
        case kAppletGetCount:
            return static_cast<int32_t>(list.size());
        case kAppletNewInquire:
            // An index outside the list or a null record answers 1. A filled record answers 0.
            if (index < 0 || static_cast<size_t>(index) >= list.size() || !record) {
                return 1;
            }
            return fill_record(list[index], index, *static_cast<NewAppletInfo*>(record)) ? 0 : 1;
        default:
            // Any other message answers 0.
            return 0;
    }
}

}  // namespace foundation

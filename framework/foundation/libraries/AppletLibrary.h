#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/platform/applets/AppletDescriptor.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// The messages of the control-panel applet protocol.
enum : uint32_t {
    kAppletInit = 1,
    kAppletGetCount = 2,
    kAppletInquire = 3,
    kAppletSelect = 4,
    kAppletDoubleClick = 5,
    kAppletStop = 6,
    kAppletExit = 7,
    kAppletNewInquire = 8,
};

// What the new-inquire message fills: 468 bytes in the phone's layout, the
// texts UTF-16 and ended by a 0.
struct NewAppletInfo {
    uint32_t size;  // the caller sets it to sizeof(NewAppletInfo)
    uint32_t flags;
    uint32_t help_context;
    int32_t data;   // the applet's index
    uint32_t icon;  // an IconTable handle the caller destroys; 0 for none
    char16_t name[32];
    char16_t info[64];
    char16_t help_file[128];
};
static_assert(sizeof(NewAppletInfo) == 468, "the applet record is 468 bytes");

// An applet library of the device: its descriptor file (see
// AppletDescriptor) answers the applet protocol as the library's entry
// point would, and nothing is ever loaded or run.
class AppletLibrary {
public:
    // Reads the descriptor at a device path; null when it cannot be read.
    static std::unique_ptr<AppletLibrary> open(WStringView path);
    explicit AppletLibrary(platform::AppletDescriptor descriptor);

    // The entry point: initialise answers 1 when the library offers applets
    // (0 makes the caller give up on it); get-count the number of applets;
    // new-inquire (index, record) fills the record of that applet, its icon
    // loaded at the system icon size, and answers 0, or answers 1 and leaves
    // the record alone for an index out of range or a record whose size is
    // not 468. Every other message answers 0.
    int32_t call(uint32_t message, int32_t index, void* record) const;

    const std::vector<platform::AppletEntry>& applets() const { return descriptor_.applets(); }

private:
    platform::AppletDescriptor descriptor_;
};

}  // namespace foundation

#include "framework/platform/ipc/InstanceLock.h"

#include "framework/platform/ipc/RunFolder.h"
#include "framework/platform/text/Unicode.h"

namespace platform {

InstanceLock::InstanceLock(WStringView class_name) : FileLock(path_for(class_name)) {}

std::filesystem::path InstanceLock::path_for(WStringView class_name) {
    std::string name = utf16_to_utf8(class_name);
    for (char& c : name) {
        if (c == '/' || c == '\0') {
            c = '_';
        }
    }
    // Without a usable run folder the path is empty, and the lock fails.
    const auto folder = run_folder();
    return folder ? *folder / (name + ".lock") : std::filesystem::path();
}

}  // namespace platform

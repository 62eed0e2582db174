#include "framework/platform/ipc/RunFolder.h"

#include <sys/stat.h>

#include "framework/platform/device/Device.h"

namespace platform {

std::filesystem::path run_folder() {
    std::filesystem::path folder = Device::current().run_dir();
    // mkdir applies the umask, which can only narrow 0700; an existing folder
    // keeps the mode the device was made with.
    mkdir(folder.c_str(), 0700);
    return folder;
}

}  // namespace platform

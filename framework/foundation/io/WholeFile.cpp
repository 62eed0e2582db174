#include "framework/foundation/io/WholeFile.h"

#include <string>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/Paths.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/device/RegularFile.h"

namespace foundation {

namespace {

WholeFile refuse(WStringView path, const std::string& why) {
    log_stream() << "file refused: " << path << ": " << why.c_str() << "\n";
    WholeFile file;
    file.status = WholeFile::Status::refused;
    return file;
}

}  // namespace

WholeFile read_whole_file(WStringView path, size_t max_bytes) {
    const auto host = platform::Device::current().host_path(expand_path(path));
    if (!host) {
        return refuse(path, "no way to it inside the device");
    }
    WholeFile file;
    switch (platform::read_whole_regular_file(*host, max_bytes, file.bytes)) {
        case platform::WholeFileRead::read:
            file.status = WholeFile::Status::read;
            return file;
        case platform::WholeFileRead::missing:
            return file;
        case platform::WholeFileRead::not_regular:
            return refuse(path, "not a regular file");
        case platform::WholeFileRead::unreadable:
            return refuse(path, "it cannot be read");
        case platform::WholeFileRead::too_large:
            return refuse(path, "larger than " + std::to_string(max_bytes) + " bytes");
    }
    return file;
}

}  // namespace foundation

#include "framework/foundation/io/AtomicFileWriter.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/foundation/io/PosixIo.h"
#include "framework/foundation/system/Paths.h"
#include "framework/platform/device/Device.h"

AtomicFileWriter::AtomicFileWriter(WStringView path) {
    const auto host = platform::Device::current().host_path(expand_path(path));
    if (!host || !host->has_filename()) {
        return;
    }
    target_ = *host;
    std::string name = ".";
    name += target_.filename().string();
    name += ".XXXXXX";
    temp_ = (target_.parent_path() / name).string();
    handle_ = mkostemp(temp_.data(), O_CLOEXEC);
}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

void AtomicFileWriter::discard() {
    if (handle_ != -1) {
        ::close(handle_);
        handle_ = -1;
        unlink(temp_.c_str());
    }
}

int AtomicFileWriter::write(const void* source, int n) {
    if (!is_open() || failed_ || n <= 0) {
        return 0;
    }
    const int done = write_fd(handle_, source, n);
    failed_ = done != n;
    return done;
}

bool AtomicFileWriter::commit() {
    if (!is_open()) {
        return false;
    }
    if (failed_ || fchmod(handle_, mode_) != 0 || fsync(handle_) != 0 ||
        rename(temp_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    ::close(handle_);
    handle_ = -1;
    // The rename itself must reach storage too.
    const int folder = open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
    return true;
}

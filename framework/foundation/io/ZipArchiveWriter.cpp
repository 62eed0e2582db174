/*
 * Writes a zip archive through the zip.h API. The constructor prepares a private file and opens
 * the archive on it. open_entry starts each entry after adding an entry once for every folder on
 * its path, and write feeds the current entry. The destructor closes the last entry and then the
 * archive. archive_ stays null when any setup step fails, and then every later call does nothing.
 */
#include "framework/foundation/io/ZipArchiveWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "framework/foundation/io/Paths.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/device/RegularFile.h"

namespace foundation {

namespace {

constexpr const char* kComment = "no comment";

// archive_ is stored as void*, and every call into the zip library casts it back here.
zipFile handle(void* archive) {
    return static_cast<zipFile>(archive);
}

}  // namespace

ZipArchiveWriter::ZipArchiveWriter(WStringView path) {
    const auto host = platform::Device::current().host_path(expand_path(path));
    if (!host) {
        return;
    }
    // Made first so the archive gets private permissions, also when an old
    // archive of wider permissions is replaced; the zip writer then truncates
    // and fills it.
    const int fd = platform::open_regular_file(*host, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) {
        return;
    }
    const bool private_file = fchmod(fd, 0600) == 0;
    close(fd);
    // If the permissions cannot be set, the archive is never opened and is_open() stays false.
    if (!private_file) {
        return;
    }
    archive_ = zipOpen(host->c_str(), APPEND_STATUS_CREATE);
}

ZipArchiveWriter::~ZipArchiveWriter() {
    if (archive_) {
        // Any entry still open is finished before the archive itself is closed.
        close_entry();
        zipClose(handle(archive_), kComment);
    }
}

void ZipArchiveWriter::close_entry() {
    if (entry_open_) {
        zipCloseFileInZip(handle(archive_));
        // The flag is cleared whatever zipCloseFileInZip returns, so the same entry is never
        // closed twice.
        entry_open_ = false;
    }
}

bool ZipArchiveWriter::add_entry(const std::string& name) {
    const zip_fileinfo info{};  // a zero date, as recorded frames carry
    // A name ending in '/' is a folder entry and is stored without compression (method 0). All
    // other entries are deflated.
    const bool folder = !name.empty() && name.back() == '/';
    const int result =
        zipOpenNewFileInZip(handle(archive_), name.c_str(), &info, nullptr, 0, nullptr, 0, kComment,
                            folder ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION);
    // A failed open leaves entry_open_ false, so writes return 0 until another entry opens.
    entry_open_ = result == ZIP_OK;
    return entry_open_;
}

bool ZipArchiveWriter::open_entry(const std::string& name) {
    if (!archive_) {
        return false;
    }
    close_entry();
    // For "a/b/c.bmp" the prefixes "a/" and "a/b/" are each added once as empty entries. folders_
    // remembers them, so a later "a/d.bmp" adds no folder entry.
    for (size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
        const std::string folder = name.substr(0, slash + 1);
        if (folders_.insert(folder).second) {
            add_entry(folder);
            close_entry();
        }
    }
    return add_entry(name);
}

int ZipArchiveWriter::write(const void* source, int n) {
    if (!entry_open_ || n <= 0) {
        return 0;
    }
    // All or nothing: returns n on success and 0 on any library error.
    return zipWriteInFileInZip(handle(archive_), source, static_cast<unsigned>(n)) == ZIP_OK ? n
                                                                                             : 0;
}

}  // namespace foundation

#include "framework/platform/ipc/PresentedFrame.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace fs = std::filesystem;

namespace platform {
namespace {

// The file: a header, then the rows of pixels, each row as long as a
// surface's pitch for the width.
constexpr char kMagic[8] = {'o', 's', 't', 'f', 'r', 'm', '0', '1'};
struct Header {
    char magic[8];
    uint32_t width;
    uint32_t height;
    // Odd while a frame is being written.
    uint64_t sequence;
};
constexpr size_t kPixelsAt = 32;
constexpr off_t kSequenceAt = offsetof(Header, sequence);
static_assert(sizeof(Header) <= kPixelsAt);

// A reader copies again while the writer is at work, which takes far less
// than the rest between two frames; a writer that keeps it busy this many
// times (or died amid a frame) shares nothing.
constexpr int kReadTries = 50;

size_t file_size(int width, int height) {
    return kPixelsAt + static_cast<size_t>(Surface::pitch_for(width)) * static_cast<size_t>(height);
}

// Whether a frame of that size is one a reader takes: no larger than the
// screen, which a turn lays on its side.
bool fits_screen(uint32_t width, uint32_t height, int screen_width, int screen_height) {
    const int64_t wide = width;
    const int64_t high = height;
    return wide >= 1 && high >= 1 && wide <= kMaxSurfaceSide && high <= kMaxSurfaceSide &&
           ((wide <= screen_width && high <= screen_height) ||
            (wide <= screen_height && high <= screen_width));
}

// The whole of size bytes at offset through call (pread or pwrite), or
// false: a file cut short ends a read early, a full disk a write.
template <typename Call, typename Byte>
bool transfer_all(Call call, int fd, Byte* bytes, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t done = call(fd, bytes, size, offset);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return false;
        }
        bytes += done;
        size -= static_cast<size_t>(done);
        offset += done;
    }
    return true;
}

bool read_all(int fd, void* to, size_t size, off_t offset) {
    return transfer_all(pread, fd, static_cast<uint8_t*>(to), size, offset);
}

bool write_all(int fd, const void* from, size_t size, off_t offset) {
    return transfer_all(pwrite, fd, static_cast<const uint8_t*>(from), size, offset);
}

// All rows in one write where they lie in the frame as in the file, as in
// every surface that owns its pixels; else row by row.
bool write_pixels(int fd, const Surface& frame) {
    const int pitch = Surface::pitch_for(frame.width);
    if (frame.pitch == pitch) {
        return write_all(fd, frame.row(0), file_size(frame.width, frame.height) - kPixelsAt,
                         kPixelsAt);
    }
    for (int y = 0; y < frame.height; ++y) {
        const off_t at = static_cast<off_t>(kPixelsAt) + static_cast<off_t>(y) * pitch;
        if (!write_all(fd, frame.row(y), static_cast<size_t>(frame.width) * 2, at)) {
            return false;
        }
    }
    return true;
}

// The header with an odd count, the pixels, then the header with the next
// even count; the whole header each time, so that a file cut short is whole
// again after the next frame. The fences keep the writes in that order for
// a reader on another processor.
bool write_frame(int fd, const Surface& frame, uint64_t& sequence) {
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.width = static_cast<uint32_t>(frame.width);
    header.height = static_cast<uint32_t>(frame.height);
    header.sequence = sequence + 1;
    if (!write_all(fd, &header, sizeof header, 0)) {
        return false;
    }
    std::atomic_thread_fence(std::memory_order_release);
    if (!write_pixels(fd, frame)) {
        return false;
    }
    std::atomic_thread_fence(std::memory_order_release);
    sequence += 2;
    header.sequence = sequence;
    return write_all(fd, &header, sizeof header, 0);
}

bool read_sequence(int fd, uint64_t& sequence) {
    return read_all(fd, &sequence, sizeof sequence, kSequenceAt);
}

// Copies the pixels of a frame file into frame, again while its writer is
// at work; false when no copy came out whole. The fences keep the reads of
// the count and of the pixels in the order the writer's fences keep its
// writes.
bool copy_frame(int fd, Surface& frame) {
    const size_t bytes = file_size(frame.width, frame.height) - kPixelsAt;
    for (int tries = 0; tries < kReadTries; ++tries) {
        uint64_t before = 0;
        uint64_t after = 0;
        if (!read_sequence(fd, before)) {
            return false;
        }
        if (before % 2 != 0) {
            sched_yield();
            continue;
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        if (!read_all(fd, frame.pixels, bytes, kPixelsAt)) {
            return false;
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        if (!read_sequence(fd, after)) {
            return false;
        }
        if (after == before) {
            return true;
        }
    }
    return false;
}

}  // namespace

PresentedFrame::PresentedFrame(fs::path socket) : path_(path_for(socket)) {}

PresentedFrame::~PresentedFrame() {
    stop_sharing();
}

fs::path PresentedFrame::path_for(const fs::path& socket) {
    fs::path path = socket;
    path.replace_extension(".frame");
    return path;
}

bool PresentedFrame::publish(const Surface& frame) {
    last_read_ = false;
    last_.reset();
    if (fd_ && frame.width == width_ && frame.height == height_) {
        if (write_frame(fd_.get(), frame, sequence_)) {
            failed_width_ = failed_height_ = -1;
            return true;
        }
    } else if (frame.width == failed_width_ && frame.height == failed_height_) {
        return false;
    } else if (make_file(frame)) {
        failed_width_ = failed_height_ = -1;
        return true;
    }
    stop_sharing();
    failed_width_ = frame.width;
    failed_height_ = frame.height;
    return false;
}

bool PresentedFrame::publish_again(const Surface& frame) {
    failed_width_ = failed_height_ = -1;
    return publish(frame);
}

const Surface* PresentedFrame::last() {
    if (!last_read_ && fd_) {
        last_ = read_frame_file(fd_.get(), width_, height_);
        last_read_ = true;
    }
    return last_.get();
}

// A new file of the frame's size with its blocks taken, so that a full disk
// refuses it here, filled in before it takes the old one's place.
bool PresentedFrame::make_file(const Surface& frame) {
    if (frame.width < 1 || frame.height < 1 || frame.width > kMaxSurfaceSide ||
        frame.height > kMaxSurfaceSide) {
        return false;
    }
    fs::path temp = path_;
    temp += ".new";
    unlink(temp.c_str());
    UniqueFd fd(open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) {
        return false;
    }
    const off_t size = static_cast<off_t>(file_size(frame.width, frame.height));
    if (posix_fallocate(fd.get(), 0, size) != 0 || !write_frame(fd.get(), frame, sequence_) ||
        rename(temp.c_str(), path_.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    fd_ = std::move(fd);
    width_ = frame.width;
    height_ = frame.height;
    return true;
}

void PresentedFrame::stop_sharing() {
    if (fd_) {
        unlink(path_.c_str());
        fd_.reset();
    }
    last_.reset();
}

std::unique_ptr<Surface> read_presented_frame(const WindowEntry& window, int screen_width,
                                              int screen_height) {
    if (window.socket_path.empty()) {
        return nullptr;
    }
    const fs::path path = PresentedFrame::path_for(window.socket_path);
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (!fd || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 077) != 0) {
        return nullptr;
    }
    return read_frame_file(fd.get(), screen_width, screen_height);
}

std::unique_ptr<Surface> read_frame_file(int fd, int screen_width, int screen_height) {
    struct stat info {};
    Header header{};
    if (fstat(fd, &info) != 0 || !read_all(fd, &header, sizeof header, 0) ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        !fits_screen(header.width, header.height, screen_width, screen_height)) {
        return nullptr;
    }
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    if (static_cast<size_t>(info.st_size) != file_size(width, height)) {
        return nullptr;
    }
    auto frame = create_surface(width, height);
    if (!frame || !copy_frame(fd, *frame)) {
        return nullptr;
    }
    return frame;
}

}  // namespace platform

#include "framework/platform/ipc/PresentedFrame.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "framework/platform/ipc/UniqueFd.h"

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
    // Odd while a frame is being copied in.
    uint64_t sequence;
};
constexpr size_t kPixelsAt = 32;
static_assert(sizeof(Header) <= kPixelsAt);

// A reader copies again while the writer is at work, which takes far less
// than the rest between two frames; a writer that keeps it busy this many
// times (or died amid a frame) shares nothing.
constexpr int kReadTries = 50;

size_t file_size(int width, int height) {
    return kPixelsAt + static_cast<size_t>(Surface::pitch_for(width)) * static_cast<size_t>(height);
}

std::atomic_ref<uint64_t> sequence_of(uint8_t* memory) {
    return std::atomic_ref<uint64_t>(reinterpret_cast<Header*>(memory)->sequence);
}

void copy_rows(Surface& to, const Surface& from) {
    const size_t bytes = static_cast<size_t>(from.width) * 2;
    for (int y = 0; y < from.height; ++y) {
        std::memcpy(to.row(y), from.row(y), bytes);
    }
}

// A mapping of a frame file that a reader made, unmapped when it goes.
class ReadMapping {
public:
    ReadMapping(void* memory, size_t size) : memory_(memory), size_(size) {}
    ~ReadMapping() {
        if (memory_ != MAP_FAILED) {
            munmap(memory_, size_);
        }
    }
    ReadMapping(const ReadMapping&) = delete;
    ReadMapping& operator=(const ReadMapping&) = delete;
    uint8_t* bytes() const {
        return memory_ == MAP_FAILED ? nullptr : static_cast<uint8_t*>(memory_);
    }

private:
    void* memory_;
    size_t size_;
};

// Copies the frame out of a mapped file, again while its writer is at work;
// null when no copy came out whole.
std::unique_ptr<Surface> copy_frame(uint8_t* memory, int width, int height) {
    auto frame = create_surface(width, height);
    if (!frame) {
        return nullptr;
    }
    Surface shared(width, height, Surface::pitch_for(width),
                   reinterpret_cast<uint16_t*>(memory + kPixelsAt));
    const std::atomic_ref<uint64_t> sequence = sequence_of(memory);
    for (int tries = 0; tries < kReadTries; ++tries) {
        const uint64_t before = sequence.load(std::memory_order_acquire);
        if (before % 2 != 0) {
            sched_yield();
            continue;
        }
        copy_rows(*frame, shared);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (sequence.load(std::memory_order_relaxed) == before) {
            return frame;
        }
    }
    return nullptr;
}

}  // namespace

PresentedFrame::PresentedFrame(fs::path socket) : path_(path_for(socket)) {}

PresentedFrame::~PresentedFrame() {
    if (memory_) {
        unlink(path_.c_str());
    }
    unmap();
}

fs::path PresentedFrame::path_for(const fs::path& socket) {
    fs::path path = socket;
    path.replace_extension(".frame");
    return path;
}

bool PresentedFrame::publish(const Surface& frame) {
    const bool same_size = view_ && view_->width == frame.width && view_->height == frame.height;
    if (!same_size) {
        if (frame.width == failed_width_ && frame.height == failed_height_) {
            return false;
        }
        if (!map(frame.width, frame.height)) {
            failed_width_ = frame.width;
            failed_height_ = frame.height;
            return false;
        }
        failed_width_ = failed_height_ = -1;
    }
    std::atomic_ref<uint64_t> sequence = sequence_of(memory_);
    const uint64_t count = sequence.load(std::memory_order_relaxed);
    sequence.store(count + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    copy_rows(*view_, frame);
    sequence.store(count + 2, std::memory_order_release);
    return true;
}

// A new file of the size, filled in before it takes the old one's place.
bool PresentedFrame::map(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        return false;
    }
    const size_t size = file_size(width, height);
    fs::path temp = path_;
    temp += ".new";
    unlink(temp.c_str());
    UniqueFd fd(open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd || ftruncate(fd.get(), static_cast<off_t>(size)) != 0) {
        unlink(temp.c_str());
        return false;
    }
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
    if (memory == MAP_FAILED) {
        unlink(temp.c_str());
        return false;
    }
    auto* header = static_cast<Header*>(memory);
    std::memcpy(header->magic, kMagic, sizeof kMagic);
    header->width = static_cast<uint32_t>(width);
    header->height = static_cast<uint32_t>(height);
    if (rename(temp.c_str(), path_.c_str()) != 0) {
        munmap(memory, size);
        unlink(temp.c_str());
        return false;
    }
    unmap();
    memory_ = static_cast<uint8_t*>(memory);
    size_ = size;
    view_ = std::make_unique<Surface>(width, height, Surface::pitch_for(width),
                                      reinterpret_cast<uint16_t*>(memory_ + kPixelsAt));
    return true;
}

void PresentedFrame::unmap() {
    view_.reset();
    if (memory_) {
        munmap(memory_, size_);
        memory_ = nullptr;
        size_ = 0;
    }
}

std::unique_ptr<Surface> read_presented_frame(const WindowEntry& window) {
    if (window.socket_path.empty()) {
        return nullptr;
    }
    const fs::path path = PresentedFrame::path_for(window.socket_path);
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (!fd || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 077) != 0 || static_cast<size_t>(info.st_size) < kPixelsAt) {
        return nullptr;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    const ReadMapping mapping(mmap(nullptr, size, PROT_READ, MAP_SHARED, fd.get(), 0), size);
    uint8_t* memory = mapping.bytes();
    if (!memory) {
        return nullptr;
    }
    Header header;
    std::memcpy(&header, memory, sizeof header);
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.width < 1 ||
        header.height < 1 || header.width > kMaxSurfaceSide || header.height > kMaxSurfaceSide ||
        file_size(width, height) != size) {
        return nullptr;
    }
    return copy_frame(memory, width, height);
}

}  // namespace platform

// Reads arbitrary bytes as the frame file another program shares, as a
// message's alert does with the program in front of it. The reader never
// crashes and never takes a frame larger than the screen, upright or
// turned: it takes exactly the frames the bytes hold whole (its mark, a size
// that fits, the rows to the file's end, an even count), pixel for pixel,
// and refuses everything else.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "FuzzCheck.h"
#include "framework/platform/ipc/PresentedFrame.h"

using namespace platform;

namespace {

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 640;
constexpr size_t kPixelsAt = 32;

uint32_t number_at(const uint8_t* data, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, data + at, sizeof value);
    return value;
}

// Whether the bytes are a whole frame file a reader on the screen takes.
bool whole_frame(const uint8_t* data, size_t size) {
    if (size < kPixelsAt || std::memcmp(data, "ostfrm01", 8) != 0 || data[16] % 2 != 0) {
        return false;
    }
    const uint64_t width = number_at(data, 8);
    const uint64_t height = number_at(data, 12);
    const bool fits = (width <= kScreenWidth && height <= kScreenHeight) ||
                      (width <= kScreenHeight && height <= kScreenWidth);
    return width >= 1 && height >= 1 && fits &&
           size == kPixelsAt +
                       static_cast<size_t>(Surface::pitch_for(static_cast<int>(width))) * height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("frame", MFD_CLOEXEC);
    fuzz_check(fd >= 0, "a file in memory is made");
    fuzz_check(ftruncate(fd, 0) == 0 &&
                   (size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size)),
               "the bytes are written");
    const auto frame = read_frame_file(fd, kScreenWidth, kScreenHeight);
    fuzz_check((frame != nullptr) == whole_frame(data, size),
               "exactly the whole frames that fit the screen are taken");
    if (!frame) {
        return 0;
    }
    fuzz_check(frame->width == static_cast<int>(number_at(data, 8)) &&
                   frame->height == static_cast<int>(number_at(data, 12)),
               "the frame has the header's size");
    const size_t pitch = static_cast<size_t>(Surface::pitch_for(frame->width));
    for (int y = 0; y < frame->height; ++y) {
        fuzz_check(std::memcmp(frame->row(y), data + kPixelsAt + pitch * static_cast<size_t>(y),
                               static_cast<size_t>(frame->width) * 2) == 0,
                   "every row is the file's");
    }
    return 0;
}

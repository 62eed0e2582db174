// Sharing a frame with the device's other programs, which a program does at
// every frame it presents: a 480 x 640 frame in the window's frame file in
// the device's run folder.
//
//   publish      one frame written into the file, as a program presents it.
//                Goal: at most 0.25 ms.
//   mapped_copy  the reference: the same pixels copied into a shared mapping
//                of a file of the same size in the same folder, as frames
//                were shared until a full disk or a file cut short under the
//                mapping crashed the program.
//   read         a reader's whole copy of the frame, as a message's alert
//                takes the picture of the program in front.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "bench/support/BenchDevice.h"
#include "bench/support/RatioReporter.h"
#include "framework/platform/ipc/PresentedFrame.h"

using namespace platform;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;

std::filesystem::path socket_in(const BenchDevice& device, const char* name) {
    return device.root() / "run" / (std::string("w-") + name + ".sock");
}

std::unique_ptr<Surface> sample_frame() {
    auto frame = create_surface(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            frame->row(y)[x] = static_cast<uint16_t>(x * 31 + y);
        }
    }
    return frame;
}

void publish_bench(benchmark::State& state) {
    BenchDevice device;
    PresentedFrame shared(socket_in(device, "publish"));
    const auto frame = sample_frame();
    uint16_t count = 0;
    for (auto _ : state) {
        frame->row(0)[0] = ++count;
        if (!shared.publish(*frame)) {
            state.SkipWithError("the frame was not shared");
            break;
        }
    }
}

void mapped_copy_bench(benchmark::State& state) {
    BenchDevice device;
    const auto path = PresentedFrame::path_for(socket_in(device, "mapped"));
    const auto frame = sample_frame();
    const size_t size = 32 + static_cast<size_t>(frame->pitch) * kHeight;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    void* memory = fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0
                       ? MAP_FAILED
                       : mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        state.SkipWithError("no mapping");
        return;
    }
    auto* pixels = static_cast<uint8_t*>(memory) + 32;
    uint16_t count = 0;
    for (auto _ : state) {
        frame->row(0)[0] = ++count;
        std::memcpy(pixels, frame->pixels, size - 32);
        benchmark::ClobberMemory();
    }
    munmap(memory, size);
    close(fd);
}

void read_bench(benchmark::State& state) {
    BenchDevice device;
    const auto socket = socket_in(device, "read");
    PresentedFrame shared(socket);
    if (!shared.publish(*sample_frame())) {
        state.SkipWithError("the frame was not shared");
        return;
    }
    const int fd = open(PresentedFrame::path_for(socket).c_str(), O_RDONLY | O_CLOEXEC);
    for (auto _ : state) {
        const auto frame = read_frame_file(fd, kWidth, kHeight);
        if (!frame) {
            state.SkipWithError("the frame was not read");
            break;
        }
        benchmark::DoNotOptimize(frame->pixels);
    }
    close(fd);
}

BENCHMARK(publish_bench)->Unit(benchmark::kMicrosecond);
BENCHMARK(mapped_copy_bench)->Unit(benchmark::kMicrosecond);
BENCHMARK(read_bench)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_goal("publish", "publish_bench", 0.25);
        reporter.print_ratio("publish", "publish_bench", "mapped_copy_bench",
                             "copy into a mapping");
    });
}

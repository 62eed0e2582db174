// How much processor time the full-screen run loop takes while nothing
// changes: a program resting on the home screen must not drain a phone's
// battery. The loop runs on the real clock for a while with a headless
// display; the processor time it used is reported as a share of one core.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/foundation/app/Application.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/device/DeviceLayout.h"
#include "framework/platform/messages/MessageQueue.h"

namespace {

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void idle_full_screen_loop(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-idle-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string error;
    platform::create_device_layout(pattern, error);
    platform::Device::set_current(pattern);
    setenv("OSTREL_DISPLAY", "headless", 1);
    const auto seconds = std::chrono::milliseconds(state.range(0));
    for (auto _ : state) {
        Application app(u"IdleBench");
        app.set_fullscreen(0);
        platform::MessageQueue& queue = *platform::MessageQueue::instance();
        std::thread stopper([&queue, seconds] {
            std::this_thread::sleep_for(seconds);
            queue.post_quit(0);
        });
        const double start = cpu_seconds();
        const auto wall = std::chrono::steady_clock::now();
        app.run();
        const double used = cpu_seconds() - start;
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        stopper.join();
        state.counters["cpu_share_of_one_core"] = used / elapsed;
    }
    std::filesystem::remove_all(pattern);
}
BENCHMARK(idle_full_screen_loop)->Arg(3000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

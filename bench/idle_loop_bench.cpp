// How much processor time the full-screen run loop takes while nothing
// changes: a program resting on the home screen all day must not drain a
// phone's battery. The loop runs on the real clock for a while, once with the
// headless display and once with the window system's (when a display server
// is there: scripts/bench starts a virtual one); it prints, side by side, the
// share of one core used and how often the process woke up.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/device/DeviceLayout.h"
#include "framework/platform/messages/MessageQueue.h"

namespace {

struct Usage {
    double cpu_seconds;
    long wake_ups;  // voluntary context switches: each is one sleep ended
};

Usage usage_now() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6,
            usage.ru_nvcsw};
}

struct IdleResult {
    bool ran{false};
    std::string why_not;
    double cpu_share{0};
    double wake_ups_per_second{0};
};

IdleResult g_results[2];
const char* const kDisplays[2] = {"headless", "sdl"};

void idle_full_screen_loop(benchmark::State& state) {
    const int which = static_cast<int>(state.range(1));
    IdleResult& result = g_results[which];
    if (which == 1 && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        result.why_not = "no display server (run under xvfb-run)";
        state.SkipWithError(result.why_not.c_str());
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-idle-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string error;
    platform::create_device_layout(pattern, error);
    platform::Device::set_current(pattern);
    setenv("OSTREL_DISPLAY", kDisplays[which], 1);
    const auto duration = std::chrono::milliseconds(state.range(0));
    for (auto _ : state) {
        Application app(u"IdleBench");
        if (!app.game_base().has_display() && !app.game_base().startup_error().empty()) {
            result.why_not = app.game_base().startup_error();
            state.SkipWithError(result.why_not.c_str());
            break;
        }
        app.set_fullscreen(0);
        platform::MessageQueue& queue = *platform::MessageQueue::instance();
        // The first frames draw the screen; the measure starts once it rests.
        app.game_base().run_until(platform::clock().now() + 500);
        std::thread stopper([&queue, duration] {
            std::this_thread::sleep_for(duration);
            queue.post_quit(0);
        });
        const Usage start = usage_now();
        const auto wall = std::chrono::steady_clock::now();
        app.run();
        const Usage end = usage_now();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        stopper.join();
        result.ran = true;
        result.cpu_share = (end.cpu_seconds - start.cpu_seconds) / elapsed;
        result.wake_ups_per_second = static_cast<double>(end.wake_ups - start.wake_ups) / elapsed;
        state.counters["cpu_share_of_one_core"] = result.cpu_share;
        state.counters["wake_ups_per_second"] = result.wake_ups_per_second;
    }
    unsetenv("OSTREL_DISPLAY");
    std::filesystem::remove_all(pattern);
}
BENCHMARK(idle_full_screen_loop)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("idle full-screen loop (goal: at most 0.1%% of a core, no wake-up):\n");
    for (int i = 0; i < 2; ++i) {
        if (g_results[i].ran) {
            std::printf("  %-8s %7.3f%% of a core  %6.2f wake-ups/s\n", kDisplays[i],
                        100 * g_results[i].cpu_share, g_results[i].wake_ups_per_second);
        } else {
            std::printf("  %-8s not measured: %s\n", kDisplays[i], g_results[i].why_not.c_str());
        }
    }
    benchmark::Shutdown();
    return 0;
}

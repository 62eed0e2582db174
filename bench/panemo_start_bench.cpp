// Panemo's start on a 480 x 640 headless screen with its built content, as
// the program runs it: the controller of a "run" start on a device whose
// phone data the device tool's samples hold.
//
//   splash_first_frame  the application, the element kinds and the
//                       controller (the splash skin read, the splash on the
//                       form stack), then the first tick and paint.
//                       Goal: at most 100 ms.
//   start_to_home       the same, then the load step (language, skin, item
//                       store, home screen, the splash leaving) and the first
//                       frame of the home screen. The tenth of a second the
//                       splash waits before the load is virtual time, not
//                       counted. Goal: at most 300 ms.
//
// Counters give start_to_home's steps in milliseconds: "splash" (up to the
// splash's first frame), "load" (the load step) and "frame" (the first home
// screen frame).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "bench/support/BenchDevice.h"
#include "bench/support/Laps.h"
#include "bench/support/PanemoContent.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/window_messages/MessageQueue.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/ElementKind.h"
#include "shell/app/ShellController.h"
#include "shell/app/ShellElementKinds.h"

using namespace panemo;

namespace {

// The device with Panemo's content installed, for the whole run.
bool installed() {
    static BenchDevice device;
    static const bool ready = [] {
        const std::filesystem::path folder = install_panemo(device, OSTREL_PANEMO_DIR);
        std::error_code error;
        std::filesystem::remove(folder / "panemo", error);
        return std::filesystem::exists(folder / "skins/bin/splash.skin");
    }();
    return ready;
}

// The process's clock for one start: virtual, so that the splash's wait
// costs nothing.
struct ClockScope {
    ClockScope() { platform::set_clock(clock); }
    ~ClockScope() { platform::set_clock(nullptr); }
    std::shared_ptr<platform::VirtualClock> clock = std::make_shared<platform::VirtualClock>(1000);
};

// What the start builds, in the order it builds it; dropped in reverse.
struct Started {
    void frame() {
        app.tick(0.04);
        app.paint(screen);
    }
    // Lets the load timer come due and runs what the window has queued.
    void load() {
        time.clock->advance(static_cast<int64_t>(ShellController::kLoadDelay * 1000));
        platform::Message message;
        GameBase& game = app.game_base();
        while (game.queue().peek(message, platform::PeekMode::remove) &&
               message.message != platform::WM_QUIT) {
            game.queue().dispatch(message);
        }
    }

    ClockScope time;
    Application app{u"Panemo"};
    BuiltinKinds kinds;
    KindRegistration shell_kinds{shell_element_kinds()};
    Properties properties;
    RenderSurface screen{Size{480, 640}};
    std::unique_ptr<ShellController> controller;
};

// Up to the splash's first frame; the started objects are left in out.
void start_splash(std::optional<Started>& out) {
    out.emplace();
    Started& s = *out;
    s.app.set_windowed(false);
    s.app.set_fullscreen(get_screen_info().orientation);
    s.controller = std::make_unique<ShellController>(s.app, s.properties, u"run");
    s.frame();
}

void splash_first_frame(benchmark::State& state) {
    set_program_profile(ShellController::profile());
    if (!installed()) {
        state.SkipWithError("Panemo's content is not built");
        return;
    }
    std::optional<Started> started;
    for (auto _ : state) {
        start_splash(started);
        benchmark::ClobberMemory();
        state.PauseTiming();
        if (!started->controller->splash()) {
            state.SkipWithError("no splash");
        }
        started.reset();
        state.ResumeTiming();
    }
    set_program_profile(ProgramProfile());
}
BENCHMARK(splash_first_frame)->Unit(benchmark::kMillisecond)->Iterations(10);

void start_to_home(benchmark::State& state) {
    set_program_profile(ShellController::profile());
    if (!installed()) {
        state.SkipWithError("Panemo's content is not built");
        return;
    }
    double steps[3] = {};
    std::optional<Started> started;
    for (auto _ : state) {
        Clock::time_point lap = Clock::now();
        start_splash(started);
        steps[0] += ms_since(lap);
        started->load();
        steps[1] += ms_since(lap);
        started->frame();
        steps[2] += ms_since(lap);
        benchmark::ClobberMemory();
        state.PauseTiming();
        if (!started->controller->form_main()) {
            state.SkipWithError("no home screen");
        }
        started.reset();
        state.ResumeTiming();
    }
    const char* names[] = {"splash", "load", "frame"};
    for (int i = 0; i < 3; ++i) {
        state.counters[names[i]] = steps[i] / static_cast<double>(state.iterations());
    }
    set_program_profile(ProgramProfile());
}
BENCHMARK(start_to_home)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_goal("splash first frame", "splash_first_frame/iterations:10", 100.0);
        reporter.print_goal("start to first home frame", "start_to_home/iterations:10", 300.0);
    });
}

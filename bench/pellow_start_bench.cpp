// Pellow's start on a phone with 100,000 text messages from 1,000 parties and
// a valid cache from the start before, up to the first frame of the
// conversation list, on a 480 x 640 headless screen with its built content.
//
//   start_to_list   in this process, what the program's load step builds
//                   behind the splash: the application, the store loaded
//                   from the cache and its first update (refresh_at_start:
//                   the folders and the contacts index), the language and
//                   skin the user chose, the list (FormMain) laid out and its
//                   first frame painted. Goal: at most 300 ms.
//   exec_to_list    the installed program started as the user starts it,
//                   from its spawn to the first frame that shows the list:
//                   its script waits out the splash's half second of virtual
//                   time and shoots the frame into a pipe, whose first byte
//                   stops the clock. Goal: at most 200 ms, and at most 8
//                   times trivial_exec.
//   trivial_exec    /bin/true from its spawn to its end: the reference.
//
// OSTREL_BENCH_PELLOW names another build's Pellow to start instead.
//
// Counters give the steps' shares in milliseconds: "store" (the store and
// refresh_at_start), "texts" (language and skin), "form" (FormMain made and
// shown) and "frame" (the first tick and paint).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/Laps.h"
#include "bench/support/PellowPhone.h"
#include "bench/support/ProgramStarts.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/skin/choice/SkinChoice.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "sms/app/AppController.h"
#include "sms/conversations/FormMain.h"
#include "sms/store/ChatStore.h"

using namespace pellow;

namespace {

constexpr int kMessages = 100'000;
constexpr int kParties = 1000;
// One message every ten seconds.
constexpr int kStepSeconds = 10;

// The phone, filled once, and its cache written by a first start.
PellowPhone* phone() {
    static PellowPhone instance{OSTREL_PELLOW_DIR};
    static const bool ready = [] {
        if (!instance.installed() || !instance.fill(kMessages, kParties, kStepSeconds)) {
            return false;
        }
        ChatStore().update_chats(false);
        return true;
    }();
    return ready ? &instance : nullptr;
}

// What the start builds, in the order it builds it; dropped in reverse.
struct Started {
    Application app{u"Pellow"};
    BuiltinKinds kinds;
    Properties properties;
    RenderSurface screen{Size{480, 640}};
    std::optional<ChatStore> store;
    std::unique_ptr<FormMain> form;

    ~Started() {
        form.reset();
        store.reset();
    }
};

void start_to_list(benchmark::State& state) {
    set_program_profile(AppController::profile());
    if (!phone()) {
        state.SkipWithError("the phone could not be filled");
        return;
    }
    double steps[4] = {};
    std::optional<Started> started;
    for (auto _ : state) {
        Clock::time_point lap = Clock::now();
        started.emplace();
        Started& s = *started;
        s.app.set_windowed(false);
        s.app.set_fullscreen(get_screen_info().orientation);
        s.store.emplace();
        s.store->refresh_at_start();
        steps[0] += ms_since(lap);
        load_language_choice(s.properties, AppController::kProgramName);
        load_skin_choice(s.properties, AppController::kProgramName);
        steps[1] += ms_since(lap);
        s.form = std::make_unique<FormMain>(s.properties, *s.store);
        s.app.set_fullscreen(get_screen_info().orientation);
        s.app.add_modal_form(s.form.get(), false, true);
        steps[2] += ms_since(lap);
        s.app.tick(0.05);
        s.app.paint(s.screen);
        steps[3] += ms_since(lap);
        benchmark::ClobberMemory();
        state.PauseTiming();
        if (s.store->chats().size() != kParties) {
            state.SkipWithError("the list does not hold every conversation");
        }
        started.reset();
        state.ResumeTiming();
    }
    const char* names[] = {"store", "texts", "form", "frame"};
    for (int i = 0; i < 4; ++i) {
        state.counters[names[i]] = steps[i] / static_cast<double>(state.iterations());
    }
    set_program_profile(ProgramProfile());
}
BENCHMARK(start_to_list)->Unit(benchmark::kMillisecond)->Iterations(10);

// The phone with the programs installed by the device tool, as a user's
// phone has them, and Pellow started once already (the cache is there).
class InstalledPellow {
public:
    InstalledPellow() {
        PellowPhone* filled = phone();
        if (!filled) {
            return;
        }
        root_ = filled->root().string();
        std::ofstream(script()) << "wait " << kListShownMs << "\nshot /dev/fd/3\nquit\n";
        ok_ = program_starts::run(
                  {OSTREL_DEVICE_TOOL, "--device", root_, "install", "--build", OSTREL_BUILD_DIR},
                  {}) &&
              start_once() >= 0;
    }

    bool ok() const { return ok_; }
    double start_once() const { return program_starts::seconds_to_frame(program(), env()); }

private:
    static std::string program() {
        const char* other = std::getenv("OSTREL_BENCH_PELLOW");
        return other && *other ? other : OSTREL_PELLOW;
    }
    // The splash stays half a second; the list's first frame follows.
    static constexpr int kListShownMs = 520;

    std::string script() const { return root_ + "/script.txt"; }
    std::vector<std::string> env() const {
        return {"OSTREL_DEVICE=" + root_, "OSTREL_DISPLAY=headless", "OSTREL_SCRIPT=" + script()};
    }

    std::string root_;
    bool ok_{false};
};

void trivial_exec(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = program_starts::trivial_start_seconds();
        if (seconds < 0) {
            state.SkipWithError("/bin/true did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void exec_to_list(benchmark::State& state) {
    static InstalledPellow pellow;
    if (!pellow.ok()) {
        state.SkipWithError("Pellow could not be installed and started");
        return;
    }
    for (auto _ : state) {
        const double seconds = pellow.start_once();
        if (seconds < 0) {
            state.SkipWithError("Pellow showed no frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

constexpr int kStarts = 10;

BENCHMARK(trivial_exec)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kStarts)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(exec_to_list)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kStarts)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_goal("start to first list frame", "start_to_list/iterations:10", 300.0);
        const std::string exec = "exec_to_list/iterations:1/repeats:10/manual_time_median";
        const std::string trivial = "trivial_exec/iterations:1/repeats:10/manual_time_median";
        reporter.print_goal("exec to first list frame", exec, 200.0);
        reporter.print_ratio_goal("exec to list", exec, trivial, "trivial exec", 8.0);
    });
}

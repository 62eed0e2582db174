// How much processor time a program takes while nothing changes: Panemo is
// resident all day and Pellow stays running in the background, so what the
// three programs cost at rest is a phone's battery. Each case runs on the real clock for a
// while, once with the headless display and once with the window system's
// (when a display server is there: scripts/bench starts a virtual one), and
// prints the share of one core used and how often the process woke up.
//
//   bare loop       the full-screen loop of an application without a form,
//                   in this process. Goal: at most 0.1 % and no wake-up.
//   Pellow list     Pellow resting at its conversation list, no smiley in
//                   view: the reference of the two cases below.
//   Pellow smiley   the same list whose newest message shows an animated
//                   smiley. Goal: at most 1 % of a core, and no more wake-ups
//                   beyond the plain list's than the smiley's own pictures.
//   Pellow behind   the list with the smiley, with Magniva started in front
//                   of it. Goal: at most 0.1 %, and no more wake-ups than the
//                   plain list (its one-second poll).
//   Pellow minimised  the list with the smiley, minimised from its menu by
//                   an input script. Goal: as behind. Only on the window
//                   system's display: a scripted headless run plays on
//                   virtual time.
//   Panemo home     Panemo resting at its home screen. Goal: at most 0.1 %.
//   Magniva menu    Magniva resting at its main menu.
//
// The programs run as they are built, each in a device of its own made by
// `ostrel-device init`, and are measured from outside (/proc) after they
// have settled.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "bench/support/ProcessUsage.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/WindowTable.h"
#include "framework/platform/window_messages/MessageQueue.h"
#include "tests/support/Subprocess.h"

using namespace foundation;

namespace {

using std::chrono::milliseconds;

constexpr int kMeasureMs = 10000;
// After the window is there: the load behind the splash and the first frames.
constexpr int kSettleMs = 4000;
constexpr int kWindowWaitMs = 60000;

// The smiley in view is the wink, ";)": three pictures, the first two shown
// 0.2 s each and the last 1 s, so it changes three times in 1.4 s.
constexpr double kSmileyPicturesPerSecond = 3 / 1.4;
// A measure's two ends may each cut a period in two: wake-ups are compared
// with one of slack.
constexpr double kWakeUpSlack = 1000.0 / kMeasureMs;

// Opens Pellow's menu once the list shows and taps its Minimize button;
// then rests well past the measure (a script's end ends the program).
constexpr const char* kMinimiseScript =
    "wait 3000\ntap 388 588\nwait 800\ntap 290 161\nwait 600000\n";

enum Case {
    kBareLoop,
    kPellowList,
    kPellowSmiley,
    kPellowBehind,
    kPellowMinimised,
    kPanemoHome,
    kMagnivaMenu,
    kCaseCount
};
const char* const kCaseNames[kCaseCount] = {"bare loop",     "Pellow list",      "Pellow smiley",
                                            "Pellow behind", "Pellow minimised", "Panemo home",
                                            "Magniva menu"};
const char* const kDisplays[2] = {"headless", "sdl"};

struct IdleResult {
    bool ran{false};
    std::string why_not;
    double cpu_share{0};
    double wake_ups_per_second{0};
};

IdleResult g_results[kCaseCount][2];

// The use of a process over one measure: sample, wait, sample.
template <typename Sample>
IdleResult measure(Sample sample, int duration_ms) {
    const ProcessUsage start = sample();
    const auto wall = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(milliseconds(duration_ms));
    const ProcessUsage end = sample();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    IdleResult result;
    result.ran = true;
    result.cpu_share = (end.cpu_seconds - start.cpu_seconds) / elapsed;
    result.wake_ups_per_second = static_cast<double>(end.wake_ups - start.wake_ups) / elapsed;
    return result;
}

ProcessUsage usage_of_this_process() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    ProcessUsage result;
    result.cpu_seconds =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    result.wake_ups = usage.ru_nvcsw;
    return result;
}

bool has_display_server() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The full-screen loop of an application without a form, in this process.
IdleResult bare_loop(int display) {
    IdleResult result;
    BenchDevice device;
    setenv("OSTREL_DISPLAY", kDisplays[display], 1);
    {
        Application app(u"IdleBench");
        if (!app.game_base().has_display() && !app.game_base().startup_error().empty()) {
            result.why_not = app.game_base().startup_error();
        } else {
            app.set_fullscreen(0);
            platform::MessageQueue& queue = *platform::MessageQueue::instance();
            // The first frames draw the screen; the measure starts once it rests.
            app.game_base().run_until(platform::clock().now() + 500);
            std::thread stopper([&queue] {
                std::this_thread::sleep_for(milliseconds(kMeasureMs));
                queue.post_quit(0);
            });
            const ProcessUsage start = usage_of_this_process();
            const auto wall = std::chrono::steady_clock::now();
            app.run();
            const ProcessUsage end = usage_of_this_process();
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
            stopper.join();
            result.ran = true;
            result.cpu_share = (end.cpu_seconds - start.cpu_seconds) / elapsed;
            result.wake_ups_per_second =
                static_cast<double>(end.wake_ups - start.wake_ups) / elapsed;
        }
    }
    unsetenv("OSTREL_DISPLAY");
    return result;
}

// A device made by the device tool with the three programs of this build
// installed, in which the programs run on the chosen display.
class ProgramDevice {
public:
    explicit ProgramDevice(int display) : display_(kDisplays[display]) {
        const SubprocessResult init = run_subprocess(
            {OSTREL_DEVICE_TOOL, "--device", root(), "init"}, {}, kWindowWaitMs, true);
        ready_ = init.status == 0;
        if (!ready_) {
            why_not_ = "ostrel-device init: " + init.out;
        }
        platform::Device::current().reload_config();
    }
    ~ProgramDevice() {
        // The last started first: a program in front ends before the one it covers.
        while (!programs_.empty()) {
            programs_.back()->send_signal(SIGTERM);
            programs_.back()->wait(10000);
            programs_.pop_back();
        }
    }

    bool ready() const { return ready_; }
    const std::string& why_not() const { return why_not_; }

    bool receive(const std::string& name, const std::string& number, const std::string& text) {
        return run_subprocess({OSTREL_DEVICE_TOOL, "--device", root(), "sms", "receive", "--from",
                               number, "--name", name, "--text", text},
                              {}, kWindowWaitMs, true)
                   .status == 0;
    }

    // Starts the program and waits for its window and for it to settle; the
    // process, or null (why_not says why).
    Subprocess* start(const char* program, std::vector<std::string> arguments,
                      const std::u16string& window_class, const char* script = nullptr) {
        arguments.insert(arguments.begin(), program);
        std::vector<std::string> environment{"OSTREL_DEVICE=" + root(),
                                             std::string("OSTREL_DISPLAY=") + display_};
        if (script) {
            const std::filesystem::path file = device_.root() / "script.txt";
            std::ofstream(file) << script;
            environment.push_back("OSTREL_SCRIPT=" + file.string());
        }
        programs_.push_back(std::make_unique<Subprocess>(arguments, environment, true));
        Subprocess& started = *programs_.back();
        if (!started.started()) {
            why_not_ = std::string(program) + " did not start";
            return nullptr;
        }
        for (int waited = 0; !has_window(window_class); waited += 20) {
            if (waited > kWindowWaitMs || started.wait(0) != -1) {
                why_not_ = std::string(program) + " showed no window: " + started.output();
                return nullptr;
            }
            std::this_thread::sleep_for(milliseconds(20));
        }
        std::this_thread::sleep_for(milliseconds(kSettleMs));
        return &started;
    }

private:
    std::string root() const { return device_.root().string(); }
    static bool has_window(const std::u16string& window_class) {
        for (const auto& entry : platform::enumerate_windows()) {
            if (entry.class_name == window_class) {
                return true;
            }
        }
        return false;
    }

    BenchDevice device_;
    const char* display_;
    bool ready_{false};
    std::string why_not_;
    std::vector<std::unique_ptr<Subprocess>> programs_;
};

IdleResult program_at_rest(Case which, int display) {
    IdleResult result;
    ProgramDevice device(display);
    if (!device.ready()) {
        result.why_not = device.why_not();
        return result;
    }
    const bool smiley =
        which == kPellowSmiley || which == kPellowBehind || which == kPellowMinimised;
    if (smiley && !device.receive("Eva Holm", "+15550177", "See you there ;)")) {
        result.why_not = "the message with the smiley could not be received";
        return result;
    }
    Subprocess* program = nullptr;
    if (which == kPanemoHome) {
        program = device.start(OSTREL_PANEMO, {"run"}, u"HideraClass_Panemo");
    } else if (which == kMagnivaMenu) {
        program = device.start(OSTREL_MAGNIVA, {}, u"HideraClass_Magniva");
    } else {
        program = device.start(OSTREL_PELLOW, {}, u"HideraClass_Pellow",
                               which == kPellowMinimised ? kMinimiseScript : nullptr);
    }
    if (program && which == kPellowBehind &&
        !device.start(OSTREL_MAGNIVA, {}, u"HideraClass_Magniva")) {
        program = nullptr;
    }
    if (!program) {
        result.why_not = device.why_not();
        return result;
    }
    const pid_t pid = program->pid();
    result = measure([pid] { return ProcessUsage::of(pid); }, kMeasureMs);
    if (program->wait(0) != -1) {
        result.ran = false;
        result.why_not = "the program ended during the measure: " + program->output();
    }
    return result;
}

void idle(benchmark::State& state) {
    const Case which = static_cast<Case>(state.range(0));
    const int display = static_cast<int>(state.range(1));
    IdleResult& result = g_results[which][display];
    if (display == 1 && !has_display_server()) {
        result.why_not = "no display server (run under xvfb-run)";
        state.SkipWithError(result.why_not.c_str());
        return;
    }
    if (which == kPellowMinimised && display == 0) {
        result.why_not = "a scripted headless run plays on virtual time";
        state.SkipWithError(result.why_not.c_str());
        return;
    }
    for (auto _ : state) {
        result = which == kBareLoop ? bare_loop(display) : program_at_rest(which, display);
        if (!result.ran) {
            state.SkipWithError(result.why_not.c_str());
            break;
        }
        state.counters["cpu_share_of_one_core"] = result.cpu_share;
        state.counters["wake_ups_per_second"] = result.wake_ups_per_second;
    }
}
BENCHMARK(idle)
    ->ArgNames({"case", "display"})
    ->ArgsProduct({{kBareLoop, kPellowList, kPellowSmiley, kPellowBehind, kPellowMinimised,
                    kPanemoHome, kMagnivaMenu},
                   {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void print_table() {
    std::printf("idle, share of one core and wake-ups a second, over %d s each:\n",
                kMeasureMs / 1000);
    for (int which = 0; which < kCaseCount; ++which) {
        for (int display = 0; display < 2; ++display) {
            const IdleResult& r = g_results[which][display];
            if (r.ran) {
                std::printf("  %-16s %-8s %7.3f%% of a core  %6.2f wake-ups/s\n", kCaseNames[which],
                            kDisplays[display], 100 * r.cpu_share, r.wake_ups_per_second);
            } else {
                std::printf("  %-16s %-8s not measured: %s\n", kCaseNames[which],
                            kDisplays[display], r.why_not.c_str());
            }
        }
    }
}

void print_goal(const char* what, const char* display, double value, double goal,
                const char* unit) {
    std::printf("goal  %-16s %-8s %8.3f%s, at most %.3g%s: %s\n", what, display, value, unit, goal,
                unit, value <= goal ? "met" : "MISSED");
}

void print_goals() {
    for (int display = 0; display < 2; ++display) {
        const char* name = kDisplays[display];
        const IdleResult& bare = g_results[kBareLoop][display];
        const IdleResult& list = g_results[kPellowList][display];
        const IdleResult& smiley = g_results[kPellowSmiley][display];
        const IdleResult& behind = g_results[kPellowBehind][display];
        const IdleResult& minimised = g_results[kPellowMinimised][display];
        const IdleResult& panemo = g_results[kPanemoHome][display];
        if (bare.ran) {
            print_goal("bare loop", name, 100 * bare.cpu_share, 0.1, "%");
        }
        if (smiley.ran) {
            print_goal("Pellow smiley", name, 100 * smiley.cpu_share, 1.0, "%");
        }
        if (smiley.ran && list.ran) {
            // The wake-ups the animation adds, against the pictures it shows.
            const double added = smiley.wake_ups_per_second - list.wake_ups_per_second;
            print_goal("smiley wakes", name, added / kSmileyPicturesPerSecond,
                       1.0 + kWakeUpSlack / kSmileyPicturesPerSecond, "x its pictures");
        }
        if (behind.ran) {
            print_goal("Pellow behind", name, 100 * behind.cpu_share, 0.1, "%");
        }
        if (behind.ran && list.ran && list.wake_ups_per_second > 0) {
            print_goal("behind wakes", name, behind.wake_ups_per_second / list.wake_ups_per_second,
                       1.0 + kWakeUpSlack / list.wake_ups_per_second, "x the plain list");
        }
        if (minimised.ran) {
            print_goal("Pellow minimised", name, 100 * minimised.cpu_share, 0.1, "%");
        }
        if (minimised.ran && list.ran && list.wake_ups_per_second > 0) {
            print_goal("minimised wakes", name,
                       minimised.wake_ups_per_second / list.wake_ups_per_second,
                       1.0 + kWakeUpSlack / list.wake_ups_per_second, "x the plain list");
        }
        if (panemo.ran) {
            print_goal("Panemo home", name, 100 * panemo.cpu_share, 0.1, "%");
        }
        if (panemo.ran && bare.ran && bare.cpu_share > 0) {
            std::printf(
                "ratio Panemo home     %-8s %8.1fx the bare loop's share, %.2f wake-ups/s "
                "against %.2f\n",
                name, panemo.cpu_share / bare.cpu_share, panemo.wake_ups_per_second,
                bare.wake_ups_per_second);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    print_table();
    print_goals();
    benchmark::Shutdown();
    return 0;
}

// How long a program takes from exec to its first frame: headless Magniva on
// a device of its own against a trivial program, from the same spawn. The
// first frame is signalled through an input script that runs one frame and
// shoots it into a pipe the benchmark watches; the first byte that arrives
// stops the clock. Each start is a repetition; the medians are compared.
// OSTREL_BENCH_MAGNIVA names another build's Magniva to measure instead.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "bench/support/ProgramStarts.h"
#include "bench/support/RatioReporter.h"

namespace {

using namespace program_starts;

// A device with Magniva installed that has started once already, so that
// every measured start finds its settings as a user's start does.
class MagnivaDevice {
public:
    MagnivaDevice() {
        ok_ = run({OSTREL_DEVICE_TOOL, "--device", device_.root().string(), "install", "--build",
                   OSTREL_BUILD_DIR},
                  {});
        std::ofstream(script()) << "wait 1\nshot /dev/fd/3\nquit\n";
        ok_ = ok_ && start_once() >= 0;
    }

    bool ok() const { return ok_; }

    // Starts Magniva and returns the seconds to its first frame; negative
    // when no frame came.
    double start_once() const { return seconds_to_frame(program(), env()); }

private:
    static std::string program() {
        const char* other = std::getenv("OSTREL_BENCH_MAGNIVA");
        return other && *other ? other : OSTREL_MAGNIVA;
    }
    std::string script() const { return (device_.root() / "script.txt").string(); }
    std::vector<std::string> env() const {
        return {"OSTREL_DEVICE=" + device_.root().string(), "OSTREL_DISPLAY=headless",
                "OSTREL_SCRIPT=" + script()};
    }

    BenchDevice device_;
    bool ok_{false};
};

void trivial_program(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = trivial_start_seconds();
        if (seconds < 0) {
            state.SkipWithError("/bin/true did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void magniva_first_frame(benchmark::State& state) {
    static MagnivaDevice device;
    if (!device.ok()) {
        state.SkipWithError("Magniva could not be installed and started");
        return;
    }
    for (auto _ : state) {
        const double seconds = device.start_once();
        if (seconds < 0) {
            state.SkipWithError("Magniva showed no frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

constexpr int kStarts = 15;

BENCHMARK(trivial_program)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kStarts)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(magniva_first_frame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kStarts)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_ratio(
            "first frame", "magniva_first_frame/iterations:1/repeats:15/manual_time_median",
            "trivial_program/iterations:1/repeats:15/manual_time_median", "/bin/true");
    });
}

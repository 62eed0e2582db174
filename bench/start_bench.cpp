// How long a program takes from exec to its first frame: headless Magniva on
// a device of its own against a trivial program, from the same spawn. The
// first frame is signalled through an input script that runs one frame and
// shoots it into a pipe the benchmark watches; the first byte that arrives
// stops the clock. Each start is a repetition; the medians are compared.
// OSTREL_BENCH_MAGNIVA names another build's Magniva to measure instead.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "bench/support/RatioReporter.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The program's end, waited for outside the timed part.
int reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts argv with extra environment and, when signal_fd is given, that pipe
// end as the program's descriptor 3; quiet sends its output to /dev/null.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
            int signal_fd, bool quiet = false) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        env.push_back(*e);
    }
    for (const std::string& e : extra_env) {
        env.push_back(const_cast<char*>(e.c_str()));
    }
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (signal_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, signal_fd, 3);
    }
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reads the pipe to its end; the seconds from start to its first byte,
// negative when none came.
double seconds_to_first_byte(int fd, Clock::time_point start) {
    char buffer[65536];
    double seconds = -1;
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n > 0 && seconds < 0) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        if (n == 0 || (n < 0 && errno != EINTR)) {
            return seconds;
        }
    }
}

// A device with Magniva installed that has started once already, so that
// every measured start finds its settings as a user's start does.
class MagnivaDevice {
public:
    MagnivaDevice() {
        const pid_t install = spawn({OSTREL_DEVICE_TOOL, "--device", device_.root().string(),
                                     "install", "--build", OSTREL_BUILD_DIR},
                                    {}, -1, true);
        ok_ = install > 0 && reap(install) == 0;
        std::ofstream(script()) << "wait 1\nshot /dev/fd/3\nquit\n";
        ok_ = ok_ && start_once() >= 0;
    }

    bool ok() const { return ok_; }

    // Starts Magniva and returns the seconds to its first frame; negative
    // when no frame came.
    double start_once() const {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            return -1;
        }
        const Clock::time_point start = Clock::now();
        const pid_t pid = spawn({program()}, env(), fds[1]);
        close(fds[1]);
        const double seconds = pid > 0 ? seconds_to_first_byte(fds[0], start) : -1;
        close(fds[0]);
        return pid > 0 && reap(pid) == 0 ? seconds : -1;
    }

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
        const Clock::time_point start = Clock::now();
        const pid_t pid = spawn({"/bin/true"}, {}, -1);
        if (pid < 0 || reap(pid) != 0) {
            state.SkipWithError("/bin/true did not run");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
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

#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

// What a running process has used so far, summed over its threads: the time
// they ran and how often they went to sleep (each sleep ended is one
// wake-up). Threads that ended are no longer counted, so take both readings
// while the process rests.
struct ProcessUsage {
    double cpu_seconds{0};
    long wake_ups{0};

    static ProcessUsage of(pid_t pid) {
        ProcessUsage usage;
        std::error_code error;
        const std::filesystem::path tasks =
            std::filesystem::path("/proc") / std::to_string(pid) / "task";
        for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
            // The first number is the time on a processor, in nanoseconds.
            std::ifstream schedstat(task.path() / "schedstat");
            double nanoseconds = 0;
            if (schedstat >> nanoseconds) {
                usage.cpu_seconds += nanoseconds * 1e-9;
            }
            std::ifstream status(task.path() / "status");
            std::string line;
            while (std::getline(status, line)) {
                constexpr std::string_view kVoluntary = "voluntary_ctxt_switches:";
                if (line.starts_with(kVoluntary)) {
                    usage.wake_ups += std::stol(line.substr(kVoluntary.size()));
                }
            }
        }
        return usage;
    }
};

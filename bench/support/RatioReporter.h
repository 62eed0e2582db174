#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints the usual table and keeps each run's time, so that a benchmark's
// main can print how our code compares with its reference afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so logs and pipes get plain text.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    // "ratio <what>: <ours / reference>x <reference_name>"
    void print_ratio(const char* what, const std::string& ours, const std::string& reference,
                     const char* reference_name) const {
        const auto m = times_.find(ours);
        const auto r = times_.find(reference);
        if (m != times_.end() && r != times_.end() && r->second > 0) {
            std::printf("ratio %-16s %6.2fx %s\n", what, m->second / r->second, reference_name);
        }
    }

    // A reference run and the name to print for it.
    struct Against {
        std::string run;
        std::string name;
    };

    // "ratio <what>: <ours / first>x <first name>  <ours / second>x <second
    // name> ...", the references side by side on one line.
    void print_ratios(const char* what, const std::string& ours,
                      const std::vector<Against>& references) const {
        const auto m = times_.find(ours);
        if (m == times_.end()) {
            return;
        }
        std::string line;
        for (const Against& reference : references) {
            const auto r = times_.find(reference.run);
            if (r != times_.end() && r->second > 0) {
                char part[96];
                std::snprintf(part, sizeof part, " %6.2fx %-22s", m->second / r->second,
                              reference.name.c_str());
                line += part;
            }
        }
        if (!line.empty()) {
            std::printf("ratio %-30s%s\n", what, line.c_str());
        }
    }

    // "share <what>: <ours / reference in percent>% of <reference_name>", for
    // costs that should be a small part of their reference.
    void print_share(const char* what, const std::string& ours, const std::string& reference,
                     const char* reference_name) const {
        const auto m = times_.find(ours);
        const auto r = times_.find(reference);
        if (m != times_.end() && r != times_.end() && r->second > 0) {
            std::printf("share %-16s %8.4f%% of %s\n", what, 100 * m->second / r->second,
                        reference_name);
        }
    }

private:
    std::map<std::string, double> times_;
};

// Runs the registered benchmarks with a RatioReporter and hands it to
// print_ratios before shutting down.
template <typename PrintRatios>
int run_with_ratios(int argc, char** argv, PrintRatios print_ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratios(reporter);
    benchmark::Shutdown();
    return 0;
}

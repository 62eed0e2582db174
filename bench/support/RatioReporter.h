#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

// Prints the usual table and keeps each run's time, so that a benchmark's
// main can print how our code compares with its reference afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so logs and pipes get plain text.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    // Every run under its own name. With repetitions (as
    // --benchmark_repetitions asks), the median of them also stands under
    // the name of the run itself: it weighs least on a busy machine.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!medians_.count(run.benchmark_name())) {
                keep(run.benchmark_name(), run);
            }
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                keep(run.run_name.str(), run);
                medians_.insert(run.run_name.str());
            }
        }
    }

    // "goal <what>: <time> ms, at most <goal> ms: met|MISSED", for a time
    // that has a goal of its own rather than a reference.
    void print_goal(const char* what, const std::string& run, double goal_ms) const {
        const auto m = milliseconds_.find(run);
        if (m != milliseconds_.end()) {
            std::printf("goal  %-30s %10.3f ms, at most %g ms: %s\n", what, m->second, goal_ms,
                        m->second <= goal_ms ? "met" : "MISSED");
        }
    }

    // A run's counter; -1 when the run or counter is missing.
    double counter(const std::string& run, const std::string& name) const {
        const auto m = counters_.find(run + "/" + name);
        return m == counters_.end() ? -1 : m->second;
    }

    // The same for one of a run's counters.
    void print_counter_goal(const char* what, const std::string& run, const std::string& counter,
                            double goal) const {
        const auto m = counters_.find(run + "/" + counter);
        if (m != counters_.end()) {
            std::printf("goal  %-30s %10.3f, at most %g: %s\n", what, m->second, goal,
                        m->second <= goal ? "met" : "MISSED");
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

    // "goal <what>: <ours / reference>x <reference_name>, at most <goal>x:
    // met|MISSED", for a ratio that has a goal.
    void print_ratio_goal(const char* what, const std::string& ours, const std::string& reference,
                          const char* reference_name, double goal) const {
        const auto m = times_.find(ours);
        const auto r = times_.find(reference);
        if (m != times_.end() && r != times_.end() && r->second > 0) {
            const double ratio = m->second / r->second;
            std::printf("goal  %-16s %6.2fx %s, at most %gx: %s\n", what, ratio, reference_name,
                        goal, ratio <= goal ? "met" : "MISSED");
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
    void keep(const std::string& name, const Run& run) {
        times_[name] = run.GetAdjustedRealTime();
        milliseconds_[name] =
            1000 * run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        for (const auto& [counter_name, counter] : run.counters) {
            counters_[name + "/" + counter_name] = counter.value;
        }
    }

    std::map<std::string, double> times_;
    std::map<std::string, double> milliseconds_;
    std::map<std::string, double> counters_;
    std::set<std::string> medians_;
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

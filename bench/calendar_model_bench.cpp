// The appointment model's work after midnight: the occurrences it kept have
// ended, and each appointment's next one is found again. 2,000 appointments,
// 70% recurring over every pattern type, a fifth of those starting 20 years
// back. Goal: at most 50 ms for all of them.
//
//   next_occurrences_all: every appointment's next occurrence from scratch,
//                         the most the model can have to do;
//   model_next_day:       the model reading pim.db once, then asked for its
//                         count just after each following midnight, which
//                         finds again only the occurrences that have ended.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/pim/Recurrence.h"
#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/pim/PimStore.h"
#include "shell/calendar/CalendarModel.h"

using namespace panemo;

namespace {

constexpr int kAppointments = 2000;
constexpr int64_t kDay = DateTime::ticks_per_day;
constexpr int64_t kMinute = DateTime::ticks_per_minute;

DateTime midnight(DateTime t) {
    return DateTime(t.ticks() / kDay * kDay);
}

// The same mix for both runs, around the midnight that begins base's day.
std::vector<CalendarEvent> appointments(DateTime base) {
    std::mt19937 random(2000);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int types[] = {0, 0, 1, 2, 3, 5, 6};
    std::vector<CalendarEvent> events(kAppointments);
    for (CalendarEvent& event : events) {
        const int back = pick(0, 4) == 0 ? 20 * 365 : pick(0, 2 * 365);
        const DateTime day(midnight(base).ticks() +
                           (pick(0, 9) < 7 ? -back : pick(-365, 365)) * kDay);
        event.start = DateTime(day.ticks() + pick(7 * 60, 20 * 60) * kMinute);
        event.duration = pick(1, 8) * 15;
        event.end = DateTime(event.start.ticks() + event.duration * kMinute);
        event.is_recurring = pick(0, 9) < 7;
        event.recurrence_type = types[pick(0, 6)];
        event.pattern_start_date = day;
        event.no_end_date = pick(0, 3) != 0;
        event.occurrences = 100;
        event.recurrence_end_time = DateTime(base.ticks() + 365 * kDay);
        event.pattern_end_date = event.recurrence_end_time;
        event.interval = pick(1, 3);
        event.day_of_week_mask = event.recurrence_type == 0 && pick(0, 1) ? 0 : pick(1, 127);
        event.day_of_month = pick(1, 31);
        event.instance = pick(1, 5);
        event.month_of_year = pick(1, 12);
        event.recurrence_duration = event.duration;
    }
    return events;
}

void next_occurrences_all(benchmark::State& state) {
    const DateTime after_midnight(DateTime::from_fields({2026, 3, 11, 0, 0, 30}));
    const std::vector<CalendarEvent> events = appointments(DateTime(after_midnight.ticks() - kDay));
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const CalendarEvent& event : events) {
            found += next_occurrence_of(event, after_midnight).first.ticks() != 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(next_occurrences_all)->Unit(benchmark::kMillisecond);

bool write_events(const std::vector<CalendarEvent>& events) {
    platform::PimStore* store = platform::PimStore::current();
    for (const CalendarEvent& e : events) {
        const platform::PimValue values[] = {
            {platform::kEventStartTime, 0, e.start.ticks(), {}},
            {platform::kEventEndTime, 0, e.end.ticks(), {}},
            {0x10400013, 0, e.duration, {}},
            {0x0022000B, 0, e.is_recurring, {}},
            {0x10300013, 0, e.recurrence_type, {}},
            {0x10310040, 0, e.pattern_start_date.ticks(), {}},
            {0x10320040, 0, e.pattern_end_date.ticks(), {}},
            {0x10340040, 0, e.recurrence_end_time.ticks(), {}},
            {0x1035000B, 0, e.no_end_date, {}},
            {0x10360013, 0, e.occurrences, {}},
            {0x10370013, 0, e.interval, {}},
            {0x10380013, 0, e.day_of_week_mask, {}},
            {0x10390013, 0, e.day_of_month, {}},
            {0x103A0013, 0, e.instance, {}},
            {0x103B0013, 0, e.recurrence_duration, {}},
            {0x103C0013, 0, e.month_of_year, {}},
        };
        if (!store || store->add(platform::kCalendarFolder, values) == 0) {
            return false;
        }
    }
    return true;
}

// pim.db of a device of the run's own, written once.
bool fill_store(DateTime today) {
    static BenchDevice device;
    static const bool filled = write_events(appointments(today));
    return filled;
}

void model_next_day(benchmark::State& state) {
    const DateTime today = midnight(DateTime::now());
    if (!fill_store(today)) {
        state.SkipWithError("cannot fill the appointments");
        return;
    }
    CalendarModel model;
    DateTime after_midnight(today.ticks() + 30 * DateTime::ticks_per_second);
    for (auto _ : state) {
        after_midnight = DateTime(after_midnight.ticks() + kDay);
        benchmark::DoNotOptimize(model.upcoming_count(after_midnight));
    }
}
// Two months of midnights: over longer runs most patterns would have ended.
BENCHMARK(model_next_day)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_goal("every next occurrence", "next_occurrences_all", 50.0);
        reporter.print_goal("the model the next day", "model_next_day/iterations:60", 50.0);
    });
}

// Pellow's conversation screen (FormChat) on a 480 x 640 headless screen with
// the program's built default skin and English texts, showing a
// conversation of 10,000 messages (received and sent, with smileys, web
// addresses and numbers, about 70 a day so that days change) from a store
// started with a valid cache, as the program starts:
//
//   fling_frame      one frame (tick and paint) while the list flings through
//                    the conversation, flicked again whenever it slows down,
//                    up to its first message and back down to its last. The
//                    frames that bring rows in bind the rows that left to
//                    them (their messages read from the store on the way).
//                    Goal: at most 2 ms.
//   fling_frame_fresh_rows  the same with every row that comes in made from
//                    the skin and every row that leaves destroyed, as the
//                    list did before it kept its rows: the reference.
//   fling_frame_again  the same once the list was flung through the whole
//                    conversation and back: every glyph drawn, every row as
//                    large as its longest message needed.
//   frame_allocs     the frame allocation probe's frames (settling, rest, a
//                    press held on a row, a drag with fling) over the open
//                    conversation, as frame_alloc_bench runs Magniva's.
//   fling_frame_mixed_scripts, frame_allocs_mixed_scripts  fling_frame and
//                    frame_allocs over a conversation whose messages change
//                    script from one to the next and within one (Latin, Han,
//                    Arabic, Hebrew, Devanagari, emoji), with a party named
//                    in them: characters from the faces that have them,
//                    shaped runs, right-to-left runs. Goal: no allocation
//                    either, as in Latin.
//   open_conversation  the conversation opened from a store started afresh
//                    (its 10,000 messages read on the way) up to its first
//                    frame ("open_ms"), then 100 frames more, in which the
//                    screen prepares its rows a step a frame: the longest of
//                    them ("longest_ms"), all of them ("after_ms"), and when
//                    the rows were ready ("ready_frames", "ready_ms"). The
//                    reference ("ref_"), opened in turns with it: the same
//                    screen without the preparation of its rows, as it
//                    opened before. Medians of the runs.
//
// The fling and the probe start once the rows are prepared.
//
// Counted allocations per frame: "frame_allocs" over all fling frames (goal:
// none, the first time through as once flung through: the conversation's
// rows are made and filled ahead when it opens), "still_allocs" over those
// whose rows stayed the rows that exist
// ("still_frames" of them; a fast fling brings rows in nearly every frame),
// "row_allocs" over those that made or dropped rows ("allocs_per_row" for
// each row brought in), and the probe's "allocs_per_frame", with the
// allocations of one row apart: "row_build" (made from the skin) and
// "row_bind" (bound to a message). Goal for every kind of frame: none.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/FlingFrames.h"
#include "bench/support/FreshRows.h"
#include "bench/support/Laps.h"
#include "bench/support/PellowChatScreen.h"
#include "bench/support/ProbeCounters.h"
#include "bench/support/RatioReporter.h"
#include "framework/platform/clock/Clock.h"
#include "framework/skin/elements/vlist/VList.h"
#include "sms/conversations/FormChat.h"
#include "sms/conversations/SMSItem.h"
#include "sms/store/ChatStore.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/FrameAllocations.h"

using namespace pellow;

namespace {

void fling(benchmark::State& state, Rows rows, const PellowTexts& texts = kLatinTexts) {
    ChatScreen chat(rows, true, texts, &texts != &kLatinTexts);
    if (!chat.ready()) {
        state.SkipWithError("the conversation screen did not open");
        return;
    }
    VList& list = chat.list();
    measure_fling_frames(
        state, list, 1, [&](int direction) { chat.flick(direction); }, [&] { chat.frame(); });
}

void fling_frame(benchmark::State& state) {
    fling(state, Rows::kept);
}
void fling_frame_again(benchmark::State& state) {
    ChatScreen chat;
    if (!chat.ready()) {
        state.SkipWithError("the conversation screen did not open");
        return;
    }
    // Up to the first message and back down to the last, untimed.
    VList& list = chat.list();
    for (const int direction : {1, -1}) {
        for (int frames = 0; frames < 200'000; ++frames) {
            const bool slow = std::abs(list.velocity()) < kReflingSpeed;
            const bool at_end =
                direction > 0 ? list.row_above() == -1 : list.row_after() == list.count();
            if (slow && at_end) {
                break;
            }
            if (slow) {
                chat.flick(direction);
            }
            chat.frame();
        }
    }
    measure_fling_frames(
        state, list, 1, [&](int direction) { chat.flick(direction); }, [&] { chat.frame(); });
}
void fling_frame_fresh_rows(benchmark::State& state) {
    fling(state, Rows::fresh);
}
// One run of a fixed number of frames: the screen is built once, and the
// frames pass from the last message to the first and some way back.
BENCHMARK(fling_frame)->Unit(benchmark::kMillisecond)->Iterations(8000);
BENCHMARK(fling_frame_fresh_rows)->Unit(benchmark::kMillisecond)->Iterations(8000);
BENCHMARK(fling_frame_again)->Unit(benchmark::kMillisecond)->Iterations(8000);

void fling_frame_mixed_scripts(benchmark::State& state) {
    fling(state, Rows::kept, kMixedTexts);
}
BENCHMARK(fling_frame_mixed_scripts)->Unit(benchmark::kMillisecond)->Iterations(8000);

void frame_allocs(benchmark::State& state, const PellowTexts& texts) {
    ChatScreen chat(Rows::kept, true, texts, &texts != &kLatinTexts);
    if (!chat.ready()) {
        state.SkipWithError("the conversation screen did not open");
        return;
    }
    FrameAllocationProbe probe(chat.app(), chat.screen());
    measure_frame_allocations(state, probe, [&] { return chat.list_point(); });
    // A row of the conversation apart from the list: made from the skin,
    // then bound to a message that is loaded already.
    Chat& shown = *chat.store().chats()[0];
    const AllocationCounter building;
    SMSItem row(chat.properties(), chat.store(), shown);
    state.counters["row_build"] = static_cast<double>(building.count());
    const AllocationCounter binding;
    row.bind(&chat.list(), ChatScreen::kMessages - 2, false);
    state.counters["row_bind"] = static_cast<double>(binding.count());
}
void frame_allocs(benchmark::State& state) {
    frame_allocs(state, kLatinTexts);
}
void frame_allocs_mixed_scripts(benchmark::State& state) {
    frame_allocs(state, kMixedTexts);
}
BENCHMARK(frame_allocs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(frame_allocs_mixed_scripts)->Unit(benchmark::kMillisecond)->Iterations(3);

// The middle of a run's values.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Opening the conversation from a store started afresh (its messages not
// read yet) up to the first frame, then the frames after it, one by one:
// the screen as it is, and without the preparation of its rows, in turns.
void open_conversation(benchmark::State& state) {
    ChatScreen screen(Rows::kept, false);
    constexpr int kAfter = 100;
    struct Figures {
        std::vector<double> open, longest, after, ready, ready_frames;
    };
    Figures figures[2];
    bool kept_first = true;
    for (auto _ : state) {
        // Each first in turn, so that neither always follows the other.
        kept_first = !kept_first;
        const Rows order[2] = {kept_first ? Rows::kept : Rows::unprepared,
                               kept_first ? Rows::unprepared : Rows::kept};
        for (const Rows rows : order) {
            Figures& figure = figures[rows == Rows::kept ? 0 : 1];
            if (!screen.start()) {
                state.SkipWithError("the store did not start");
                return;
            }
            screen.make_form(rows);
            Clock::time_point lap = Clock::now();
            screen.open(rows);
            figure.open.push_back(ms_since(lap));
            double longest = 0;
            double after = 0;
            int ready = -1;
            for (int i = 0; i < kAfter; ++i) {
                screen.frame();
                const double ms = ms_since(lap);
                longest = std::max(longest, ms);
                after += ms;
                if (ready == -1 && screen.form().rows_prepared()) {
                    ready = i + 1;
                    figure.ready.push_back(after);
                }
            }
            figure.longest.push_back(longest);
            figure.after.push_back(after);
            figure.ready_frames.push_back(ready);
            if (rows == Rows::kept) {
                state.SetIterationTime(figure.open.back() / 1000);
            }
        }
        screen.close();
    }
    const char* names[2] = {"", "ref_"};
    for (int i = 0; i < 2; ++i) {
        const std::string name = names[i];
        state.counters[name + "open_ms"] = median(figures[i].open);
        state.counters[name + "longest_ms"] = median(figures[i].longest);
        state.counters[name + "after_ms"] = median(figures[i].after);
    }
    state.counters["ready_ms"] = median(figures[0].ready);
    state.counters["ready_frames"] = median(figures[0].ready_frames);
}
BENCHMARK(open_conversation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        const std::string fling = "fling_frame/iterations:8000";
        const std::string fresh = "fling_frame_fresh_rows/iterations:8000";
        const std::string again = "fling_frame_again/iterations:8000";
        reporter.print_goal("fling frame", fling, 2.0);
        reporter.print_goal("fling frame, mixed scripts",
                            "fling_frame_mixed_scripts/iterations:8000", 2.0);
        reporter.print_ratio("fling frame", fling, fresh, "rows made afresh");
        reporter.print_ratio("fling, mixed", "fling_frame_mixed_scripts/iterations:8000", fling,
                             "Latin conversation");
        // Judged over every frame, those that bring rows in too.
        // The first time through, a few allocations over thousands of frames
        // would print as 0.000 a frame: their sum is judged.
        reporter.print_counter_goal("allocs, all fling frames, first", fling, "allocs", 0);
        reporter.print_counter_goal("allocs per fling frame, again", again, "frame_allocs", 0);
        const std::string mixed = "fling_frame_mixed_scripts/iterations:8000";
        reporter.print_counter_goal("allocs, all fling frames, mixed scripts", mixed, "allocs", 0);
        for (const char* scripts : {"", "_mixed_scripts"}) {
            const std::string probe = std::string("frame_allocs") + scripts + "/iterations:3";
            for (const char* kind : {"settling", "resting", "press", "drag"}) {
                reporter.print_counter_goal(
                    (std::string("allocs, probe") + (*scripts ? ", mixed, " : ", ") + kind).c_str(),
                    probe, kind, 0);
            }
        }
        std::printf(
            "info  allocs per fling frame %10.4f (first time through), rows made afresh %.1f\n",
            reporter.counter(fling, "frame_allocs"), reporter.counter(fresh, "frame_allocs"));
        const std::string open = "open_conversation/iterations:8/manual_time";
        std::printf("ratio open to first frame %6.2fx without preparing rows (%.1f ms, %.1f ms)\n",
                    reporter.counter(open, "open_ms") / reporter.counter(open, "ref_open_ms"),
                    reporter.counter(open, "open_ms"), reporter.counter(open, "ref_open_ms"));
        std::printf("ratio longest frame after %6.2fx without preparing rows (%.1f ms, %.1f ms)\n",
                    reporter.counter(open, "longest_ms") / reporter.counter(open, "ref_longest_ms"),
                    reporter.counter(open, "longest_ms"), reporter.counter(open, "ref_longest_ms"));
        std::printf("info  100 frames after opening %.1f ms, without preparing rows %.1f ms\n",
                    reporter.counter(open, "after_ms"), reporter.counter(open, "ref_after_ms"));
        std::printf("info  rows prepared %.0f frames after the first, in %.1f ms\n",
                    reporter.counter(open, "ready_frames"), reporter.counter(open, "ready_ms"));
        std::printf("info  allocs per row brought in %8.1f, rows made afresh %.1f\n",
                    reporter.counter(fling, "allocs_per_row"),
                    reporter.counter(fresh, "allocs_per_row"));
    });
}

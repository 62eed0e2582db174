// One frame of a flinging kinetic list: 1000 rows of 50 px in a 480 x 640
// list, ticked by 1/60 s and drawn into a 480 x 640 surface. The list is
// flicked again (alternately down and up) whenever it has nearly stopped, so
// every frame scrolls and rows keep coming into view.
//
// Measured:
//   fling_frame             tick + draw of one frame, the rows that leave
//                           kept and bound to the rows that come in
//   fling_frame_fresh_rows  the same with every row that comes in made anew
//                           and every row that leaves destroyed: the
//                           reference
// Counters:
//   allocs/frame          all allocations per frame, the rows that scroll in
//                         included
//   list_allocs/frame     allocations of the frames that made no new row:
//                         the list's own work, which should be none
//   rows_made/frame       rows created per frame
// The goal: no allocation in any frame once a screenful exists, and a frame
// well under 2 ms on one core.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/support/BenchDevice.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"

using namespace skin;

namespace {

std::atomic<long> allocations{0};

// Called through a pointer the compiler cannot see through, so that it does
// not take the replaced operator delete for a mismatched free.
void (*volatile release_block)(void*) = std::free;

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    release_block(block);
}

void operator delete(void* block, std::size_t) noexcept {
    release_block(block);
}

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kRows = 1000;
constexpr int kRowHeight = 50;
constexpr double kFrame = 1.0 / 60.0;

// A row that paints its rectangle in a shade of its own.
class FillRow : public ListItem {
public:
    void draw_content(const Canvas& canvas, Point origin) override {
        const int shade = (index * 37) & 0xFF;
        fill_rect(canvas, origin, Size{width, height}, shade, 255 - shade, 96, 255);
    }
};

class Rows : public VListItemProvider {
public:
    explicit Rows(bool reuse) : reuse_(reuse) {}
    void on_select(VList*, const int&) override {}
    void create_item(std::unique_ptr<ListItem>& out, VList* list, int) override {
        out = list->reuse_row<FillRow>();
        if (out) {
            return;
        }
        auto row = std::make_unique<FillRow>();
        row->set_design_size(Point{0, kRowHeight});
        ++made;
        out = std::move(row);
    }
    bool reuses_rows() const override { return reuse_; }
    long made{0};

private:
    bool reuse_;
};

// Flicks by 150 px in 50 ms: 3000 px/s, clamped to 2000.
void flick(VList& list, int direction, int& time) {
    const int from = direction > 0 ? 100 : 600;
    const int to = from + direction * 150;
    list.on_pointer_button(PointerEvent{200, from, time, 0, true});
    list.on_pointer_move(PointerEvent{200, to, time + 50, 0, false});
    list.on_pointer_button(PointerEvent{200, to, time + 50, 0, false});
    time += 1000;
}

void fling(benchmark::State& state, bool reuse) {
    BenchDevice device;
    Rows rows(reuse);
    VList list;
    list.place(kWidth, kHeight);
    list.set_provider(&rows);
    list.reset(kRows);
    RenderSurface surface;
    surface.recreate(Size{kWidth, kHeight});
    int time = 0;
    int direction = -1;
    long frames = 0;
    long all_allocations = 0;
    long quiet_frames = 0;
    long quiet_allocations = 0;
    // Rows go both ways once before the frames count: the rows kept for
    // either end exist then.
    for (const int way : {-1, 1}) {
        flick(list, way, time);
        for (int i = 0; i < 400 && list.velocity() != 0.0; ++i) {
            list.tick(kFrame);
            list.draw(surface, Point{0, 0});
        }
    }
    const long made_before = rows.made;
    for (auto _ : state) {
        if (std::abs(list.velocity()) < 300.0) {
            state.PauseTiming();
            if (list.row_after() == list.count()) {
                direction = 1;
            } else if (list.row_above() == -1) {
                direction = -1;
            }
            flick(list, direction, time);
            state.ResumeTiming();
        }
        const long made = rows.made;
        const long before = allocations.load(std::memory_order_relaxed);
        list.tick(kFrame);
        list.draw(surface, Point{0, 0});
        const long used = allocations.load(std::memory_order_relaxed) - before;
        all_allocations += used;
        if (rows.made == made) {
            ++quiet_frames;
            quiet_allocations += used;
        }
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(all_allocations) / frames;
    state.counters["list_allocs/frame"] =
        quiet_frames ? static_cast<double>(quiet_allocations) / quiet_frames : 0.0;
    state.counters["rows_made/frame"] = static_cast<double>(rows.made - made_before) / frames;
    state.counters["live_rows"] = static_cast<double>(list.rows().size());
}

void fling_frame(benchmark::State& state) {
    fling(state, true);
}
void fling_frame_fresh_rows(benchmark::State& state) {
    fling(state, false);
}
BENCHMARK(fling_frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(fling_frame_fresh_rows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_ratio("fling frame", "fling_frame", "fling_frame_fresh_rows",
                             "rows made afresh");
        reporter.print_counter_goal("allocs per frame", "fling_frame", "allocs/frame", 0);
        std::printf("info  allocs per frame with rows made afresh %.2f\n",
                    reporter.counter("fling_frame_fresh_rows", "allocs/frame"));
    });
}

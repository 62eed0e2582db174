// The home screen's icon pages (MultiIcon) on a 480 x 640 screen: three
// full pages of 15 icons (the 4 x 4 grid with 15 a page that the home
// screen sets at this size), each icon drawing a picture over its whole cell.
//
//   swipe_frame    one frame of a page swipe: the finger moves 10 pixels,
//                  the strip follows it, every icon is placed and the screen
//                  is drawn. The finger swipes one way for 40 frames, then
//                  back. Goal: at most 2 ms.
//   settle_frame   one frame after the finger let go: the strip snaps or
//                  flings on to a page (a new swipe starts when it rests).
//
// Counted allocations per frame ("allocs_per_frame": tick and draw); goal:
// none. The swipe's pointer events are counted apart ("input_allocs", per
// frame): the velocity tracker keeps its samples in a deque, which takes a
// block every 21 samples or so.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/support/BenchDevice.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/input/InputEvents.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/ElementKind.h"
#include "shell/app/ShellElementKinds.h"
#include "shell/pages/MultiIcon.h"
#include "tests/shell/pages/IconPagesSkin.h"
#include "tests/shell/pages/TestIcon.h"
#include "tests/support/AllocationCounter.h"

using namespace panemo;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int16_t kTop = 40;
constexpr int16_t kBand = 60;
constexpr int kPages = 3;
constexpr int kPerPage = 15;
constexpr int kFrameMs = 40;
constexpr int kStep = 10;
constexpr int kStrokeFrames = 40;

// The pages, loaded from a skin of their own in a device of the run's.
class IconPagesScreen {
public:
    IconPagesScreen() {
        SkinWriter skin;
        skin.sections = {{u"Screen", icon_pages_skin::screen(skin, kTop, kBand)}};
        const WString path = u"\\Skins\\Pages.skin";
        if (!write_skin(path, skin.build()) || !properties_.load_skin(path, ScreenInfo{}) ||
            !root_.load_from_skin(properties_, u"Screen")) {
            return;
        }
        pages_ = dynamic_cast<MultiIcon*>(root_.find_child(u"page"));
        if (!pages_) {
            return;
        }
        pages_->set_grid(4, 4, kPerPage);
        const uint16_t colours[] = {0x001F, 0x07E0, 0xF800, 0xFFE0};
        for (int p = 0; p < kPages; ++p) {
            for (int i = 0; i < kPerPage; ++i) {
                auto icon = std::make_unique<TestIcon>(u"x", colours[(p + i) % 4]);
                icon->log_events = false;
                pages_->add_icon(p, i, std::move(icon));
            }
        }
        root_.place(kWidth, kHeight);
        for (int i = 0; i < 100; ++i) {
            frame();
        }
    }

    bool ready() const { return pages_ != nullptr; }
    MultiIcon& pages() { return *pages_; }

    void frame() {
        root_.tick(kFrameMs / 1000.0);
        fill_rect(screen_, Point{0, 0}, Size{kWidth, kHeight}, 16, 32, 48, 255);
        root_.draw(screen_);
        time_ms_ += kFrameMs;
    }

    void press(Point at) { root_.on_pointer_button(PointerEvent{at.x, at.y, time_ms_, 0, true}); }
    void move(Point at) { root_.on_pointer_move(PointerEvent{at.x, at.y, time_ms_, 0, false}); }
    void release(Point at) {
        root_.on_pointer_button(PointerEvent{at.x, at.y, time_ms_, 0, false});
    }

private:
    static bool write_skin(WStringView path, const std::string& bytes) {
        const auto file = platform::Device::current().host_path(path);
        if (!file) {
            return false;
        }
        std::error_code error;
        std::filesystem::create_directories(file->parent_path(), error);
        FILE* out = std::fopen(file->c_str(), "wb");
        if (!out) {
            return false;
        }
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        return std::fclose(out) == 0 && written;
    }

    BenchDevice device_;
    BuiltinKinds kinds_;
    KindRegistration shell_kinds_{shell_element_kinds()};
    Properties properties_;
    Node root_;
    MultiIcon* pages_{nullptr};
    RenderSurface screen_{Size{kWidth, kHeight}};
    int time_ms_{0};
};

// The finger, swiping to and fro over the middle of the pages.
class Finger {
public:
    explicit Finger(IconPagesScreen& screen) : screen_(screen) {}

    // One frame's input: a press to start, then a step a frame.
    void step() {
        if (frames_ == 0) {
            at_ = Point{kWidth / 2 + direction_ * kStep * kStrokeFrames / 2, kHeight / 2};
            screen_.press(at_);
        }
        at_.x -= direction_ * kStep;
        screen_.move(at_);
        if (++frames_ == kStrokeFrames) {
            screen_.release(at_);
            frames_ = 0;
            direction_ = -direction_;
        }
    }

private:
    IconPagesScreen& screen_;
    Point at_;
    int frames_{0};
    int direction_{1};
};

void swipe_frame(benchmark::State& state) {
    IconPagesScreen screen;
    if (!screen.ready()) {
        state.SkipWithError("the icon pages did not load");
        return;
    }
    Finger finger(screen);
    size_t input_allocations = 0;
    size_t frame_allocations = 0;
    int frames = 0;
    for (auto _ : state) {
        const AllocationCounter input;
        finger.step();
        input_allocations += input.count();
        const AllocationCounter frame;
        screen.frame();
        frame_allocations += frame.count();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(frame_allocations) / std::max(1, frames);
    state.counters["input_allocs"] = static_cast<double>(input_allocations) / std::max(1, frames);
}
BENCHMARK(swipe_frame)->Unit(benchmark::kMillisecond)->Iterations(2000);

void settle_frame(benchmark::State& state) {
    IconPagesScreen screen;
    if (!screen.ready()) {
        state.SkipWithError("the icon pages did not load");
        return;
    }
    MultiIcon& pages = screen.pages();
    Finger finger(screen);
    size_t allocations = 0;
    int frames = 0;
    for (auto _ : state) {
        if (pages.position() == pages.target()) {
            state.PauseTiming();
            for (int i = 0; i < kStrokeFrames; ++i) {
                finger.step();
            }
            state.ResumeTiming();
        }
        const AllocationCounter counter;
        screen.frame();
        allocations += counter.count();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / std::max(1, frames);
}
BENCHMARK(settle_frame)->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_goal("swipe frame", "swipe_frame/iterations:2000", 2.0);
        reporter.print_counter_goal("allocs, swipe frame", "swipe_frame/iterations:2000",
                                    "allocs_per_frame", 0);
        reporter.print_counter_goal("allocs, swipe input", "swipe_frame/iterations:2000",
                                    "input_allocs", 0);
        reporter.print_goal("settle frame", "settle_frame/iterations:2000", 2.0);
        reporter.print_counter_goal("allocs, settle frame", "settle_frame/iterations:2000",
                                    "allocs_per_frame", 0);
    });
}

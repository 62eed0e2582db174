// Measuring and drawing text: a 30-character line and a 160-character text
// in Tahoma 10, with the font's glyph cache warm (the usual case: the same
// fonts draw the same letters every frame) and cold (every glyph loaded,
// hinted and rendered again). Prints how much the cache saves.

#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "bench/support/BenchText.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/fonts/Font.h"
#include "framework/foundation/fonts/FontRep.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/display/Surface.h"

using namespace foundation;

namespace {

// This text is exactly 30 code units long. text_of returns it for Arg(30) and returns
// kBenchMessage for any other argument, which here means Arg(160).
const WString kLine = u"Meeting with Anna at 10:30 am.";
const WString& text_of(const benchmark::State& state) {
    return state.range(0) == 30 ? kLine : kBenchMessage;
}

// Timing is paused while the font's glyph cache is emptied, so a cold iteration's time counts the
// reloading of glyphs but not the clearing.
void clear_glyphs_untimed(benchmark::State& state, const Font& font) {
    state.PauseTiming();
    font.rep().glyphs().clear();
    state.ResumeTiming();
}

void measure(benchmark::State& state, bool cold) {
    const Font& font = bench_font();
    const WString& text = text_of(state);
    // The vector is declared outside the loop, so every iteration passes the same vector to
    // measure.
    std::vector<int> extents;
    for (auto _ : state) {
        if (cold) {
            clear_glyphs_untimed(state, font);
        }
        benchmark::DoNotOptimize(font.measure(text, -1, &extents));
    }
    // Items are code units, so the rate is characters per second. For example, 1000 iterations of
    // the 160-unit text report 160000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void draw(benchmark::State& state, bool cold) {
    const Font& font = bench_font();
    const WString& text = text_of(state);
    // This untimed measure sizes the surface: the text width plus 8 px on each side, and 24 rows
    // for a 20-row box at y 2. It also fills the cache before draw_warm's loop begins.
    const int width = font.measure(text, -1, nullptr).width;
    auto surface = platform::create_surface(width + 16, 24);
    const Canvas canvas(surface.get());
    for (auto _ : state) {
        if (cold) {
            clear_glyphs_untimed(state, font);
        }
        // The box has exactly the measured width and no ellipsis, so every iteration draws the
        // whole text.
        font.draw_text(canvas, 0x00204080, text, {8, 2}, {width, 20}, HAlign::left, VAlign::vcenter,
                       TextEllipsis::none);
        // ClobberMemory keeps the compiler from discarding the drawing, whose only result is the
        // pixels it writes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void measure_warm(benchmark::State& state) {
    measure(state, false);
}
void measure_cold(benchmark::State& state) {
    measure(state, true);
}
void draw_warm(benchmark::State& state) {
    draw(state, false);
}
void draw_cold(benchmark::State& state) {
    draw(state, true);
}
// Each benchmark runs once per length, under names such as measure_cold/30, and main looks those
// names up.
BENCHMARK(measure_warm)->Arg(30)->Arg(160);
BENCHMARK(measure_cold)->Arg(30)->Arg(160);
BENCHMARK(draw_warm)->Arg(30)->Arg(160);
BENCHMARK(draw_cold)->Arg(30)->Arg(160);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        // Each ratio divides the cold time by the warm time for one length. If either run is
        // missing, for example because a filter skipped it, nothing is printed.
        reporter.print_ratio("measure 30", "measure_cold/30", "measure_warm/30", "warm cache");
        reporter.print_ratio("measure 160", "measure_cold/160", "measure_warm/160", "warm cache");
        reporter.print_ratio("draw 30", "draw_cold/30", "draw_warm/30", "warm cache");
        reporter.print_ratio("draw 160", "draw_cold/160", "draw_warm/160", "warm cache");
    });
}

// Making the lines of a wrapped text as the text element does: one
// measure of the whole text for its cumulative widths (Tahoma 10), then the
// word wrap at 240 pixels. A 160-character message and 10 KB of text; the
// wrap alone, and measure plus wrap against the measure alone, which shows
// what the wrap adds to it.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/BenchDevice.h"
#include "bench/support/BenchText.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/fonts/Font.h"
#include "framework/skin/elements/WordWrap.h"

using namespace skin;

namespace {

constexpr int kWidth = 240;

// 160 characters, or about 10 KB (5120 code units) of sentences with a line
// feed now and then.
const WString& text_of(const benchmark::State& state) {
    static const WString long_text = [] {
        WString text;
        while (text.size() < 5120) {
            text += kBenchMessage.substr(0, 120);
            text += text.size() % 3 == 0 ? u"\n" : u" ";
        }
        text.resize(5120);
        return text;
    }();
    return state.range(0) == 160 ? kBenchMessage : long_text;
}

void wrap_only(benchmark::State& state) {
    const WString& text = text_of(state);
    std::vector<int> widths;
    bench_font().measure(text, -1, &widths);
    for (auto _ : state) {
        benchmark::DoNotOptimize(word_wrap(text, kWidth, widths, 0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void measure_and_wrap(benchmark::State& state) {
    const Font& font = bench_font();
    const WString& text = text_of(state);
    std::vector<int> widths;
    for (auto _ : state) {
        font.measure(text, -1, &widths);
        benchmark::DoNotOptimize(word_wrap(text, kWidth, widths, 0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void measure_only(benchmark::State& state) {
    const Font& font = bench_font();
    const WString& text = text_of(state);
    std::vector<int> widths;
    for (auto _ : state) {
        benchmark::DoNotOptimize(font.measure(text, -1, &widths));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

BENCHMARK(wrap_only)->Arg(160)->Arg(5120);
BENCHMARK(measure_and_wrap)->Arg(160)->Arg(5120);
BENCHMARK(measure_only)->Arg(160)->Arg(5120);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_ratio("wrap 160", "measure_and_wrap/160", "measure_only/160",
                             "measure alone");
        reporter.print_ratio("wrap 10 KB", "measure_and_wrap/5120", "measure_only/5120",
                             "measure alone");
    });
}

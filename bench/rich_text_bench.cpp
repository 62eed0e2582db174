// Laying out a message bubble: about three lines of text 240 pixels wide with
// a link and an inline picture, wrapped, in Tahoma 10. Each iteration is one
// full layout (the layout made stale, then placed), as when a conversation
// row is bound again. Measured with fragments made anew every layout, with
// fragments kept from one layout to the next, and with fitting that has to
// shrink the fonts. The reference is measuring the bubble's text once, the
// least any layout must do.

#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"

#include <memory>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "framework/foundation/fonts/Font.h"
#include "framework/skin/elements/richtext/RichText.h"
#include "framework/skin/elements/richtext/RichTextListener.h"

using namespace skin;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 120;

const WString kBefore = u"Hi! The photos from the weekend are up at ";
const WString kLink = u"www.example.com/lake";
const WString kAfter = u" and the kids loved the boat. Dinner on Friday at eight? ";

class NoClicks : public RichTextListener {
public:
    void on_link_clicked(const WString&) override {}
};

const Font& font(bool bold = false) {
    static BenchDevice device;
    static const Font regular = get_font(FontDesc(u"Tahoma", 10, 1));
    static const Font heavy = [] {
        FontDesc desc(u"Tahoma", 10, 1);
        desc.bold = true;
        return get_font(desc);
    }();
    return bold ? heavy : regular;
}

std::unique_ptr<RichText> bubble(RichTextFragments fragments, int fit_height) {
    static NoClicks clicks;
    auto rich = std::make_unique<RichText>(fragments);
    rich->set_wrap(true);
    rich->set_halign(HorizontalAlignment::LEFT);
    rich->set_font(font());
    rich->set_fit_height(fit_height);
    rich->append_text(kBefore, font(), font(), Color{0, 0, 0, 255}, nullptr);
    rich->append_text(kLink, font(), font(true), Color{0, 0, 255, 255}, &clicks);
    rich->append_text(kAfter, font(), font(), Color{0, 0, 0, 255}, nullptr);
    auto smiley = std::make_unique<Node>();
    smiley->set_design_size(Point{16, 16});
    smiley->anchor_y = LayoutMode::CENTER;
    rich->add_child_run(std::move(smiley));
    return rich;
}

void lay_out(benchmark::State& state, RichTextFragments fragments, int height, int fit_height) {
    auto rich = bubble(fragments, fit_height);
    for (auto _ : state) {
        rich->invalidate_layout();
        rich->place(kWidth, height);
        benchmark::DoNotOptimize(rich->lines().data());
    }
    state.counters["lines"] = static_cast<double>(rich->lines().size());
    state.counters["children"] = static_cast<double>(rich->children.size());
}

void layout_fresh_fragments(benchmark::State& state) {
    lay_out(state, RichTextFragments::remade, kHeight, -1);
}
void layout_kept_fragments(benchmark::State& state) {
    lay_out(state, RichTextFragments::kept, kHeight, -1);
}
// Too low for size 10: the search shrinks the fonts a few times.
void layout_fitting(benchmark::State& state) {
    lay_out(state, RichTextFragments::remade, 40, 6);
}
void measure_text(benchmark::State& state) {
    const WString text = kBefore + kLink + kAfter;
    std::vector<int> extents;
    font();
    for (auto _ : state) {
        benchmark::DoNotOptimize(font().measure(text, -1, &extents));
    }
}
BENCHMARK(layout_fresh_fragments);
BENCHMARK(layout_kept_fragments);
BENCHMARK(layout_fitting);
BENCHMARK(measure_text);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_ratio("fresh fragments", "layout_fresh_fragments", "measure_text",
                             "one text measure");
        reporter.print_ratio("kept fragments", "layout_kept_fragments", "measure_text",
                             "one text measure");
        reporter.print_ratio("fitting", "layout_fitting", "measure_text", "one text measure");
    });
}

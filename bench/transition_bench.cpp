// The cost of one frame of each show/hide transition on a 480 x 640 screen,
// drawn halfway through, against one plain full-screen copy (the floor: every
// transition writes about one screen's worth of pixels). The ratios printed
// after the table are per kind.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "bench/support/RatioReporter.h"
#include "framework/foundation/animation/VisibilityAnimation.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/platform/display/Surface.h"

using namespace foundation;

namespace {

constexpr Size kScreen{480, 640};
constexpr const char* kKinds[] = {"scale", "pop", "right", "bottom", "left", "top", "flip"};

// A screen-sized picture in bands of colour, with no key pixels.
void paint_picture(RenderSurface& picture, uint16_t base) {
    picture.recreate(kScreen);
    for (int y = 0; y < kScreen.height; y += 16) {
        picture.fill({0, y}, {kScreen.width, 16}, SolidFillOp(static_cast<uint16_t>(base + y)));
    }
}

void render_frame(benchmark::State& state) {
    const char* kind = kKinds[state.range(0)];
    auto animation = parse_visibility_animation(std::string_view(kind));
    RenderSurface from;
    RenderSurface to;
    paint_picture(from, 0x0841);
    paint_picture(to, 0x8010);
    animation->start(&from, 1, &to);
    // Halfway; the flip is then edge-on and draws nothing, so it is measured
    // a quarter of the way through its turn.
    animation->progress = std::string_view(kind) == "flip" ? 0.25 : 0.5;
    RenderSurface screen(kScreen);
    state.SetLabel(kind);
    for (auto _ : state) {
        animation->render(screen, {0, 0});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreen.width * kScreen.height);
}
BENCHMARK(render_frame)->DenseRange(0, 6);

void screen_copy(benchmark::State& state) {
    RenderSurface picture;
    paint_picture(picture, 0x0841);
    RenderSurface screen(kScreen);
    for (auto _ : state) {
        picture.blit(screen, {0, 0}, CopyOp());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreen.width * kScreen.height);
}
BENCHMARK(screen_copy);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        for (int i = 0; i < 7; ++i) {
            reporter.print_ratio(kKinds[i], "render_frame/" + std::to_string(i), "screen_copy",
                                 "full-screen copy");
        }
    });
}

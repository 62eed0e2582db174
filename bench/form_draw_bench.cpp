// Drawing a deep form into a 480 x 640 surface. The form has 8 levels
// (3280 nodes): plain nodes anchored MIN_SIDE, BOTH_SIDE and MAX_SIDE with
// margins and design sizes, caches on the nine nodes of the third level
// (plain copy and constant-alpha blits), and leaves that fill their
// rectangle the way colour and picture elements do.
//
// Measured:
//   first_layout_and_draw   a new form placed and drawn for the first time
//   full_redraw             every node dirty: the whole form drawn again
//   relayout_from_root      invalidate_layout at the root, placed and drawn
//   relayout_from_leaf      one leaf changed its size: placed and drawn
//   clean_draw_with_caches  a clean form drawn anyway: caches are blitted,
//                           the subtrees without a cache walked and drawn
//   unchanged_frame         one frame as the form stack runs it while nothing
//                           changes: fitted, ticked, asked whether it needs
//                           a redraw (no) and so not drawn
//   unchanged_frame_without_tick   the same without the tick
//   unchanged_frame_in_application the same through the real form stack
// and the ratios of each to full_redraw. The goal: an unchanged frame costs
// next to nothing.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <memory>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/skin/tree/Node.h"

using namespace skin;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kLevels = 8;
constexpr int kBranching = 3;
constexpr int kCacheLevel = 2;

// A leaf that paints its rectangle, like the colour and picture elements.
class FillNode : public Node {
public:
    explicit FillNode(int shade) : shade_(shade) {}

    void draw_content(const Canvas& canvas, Point origin) override {
        fill_rect(canvas, origin, Size{width, height}, shade_, 255 - shade_, 96, 255);
    }

private:
    int shade_;
};

// Places child i of three along one axis of a parent extent: the first
// from the start by its design size, the middle between margins, the last
// from the end by its design size. Together they tile the extent.
void anchor_third(Node& child, int i, int extent, bool along_x) {
    const int third = extent / 3;
    LayoutMode mode = LayoutMode::MIN_SIDE;
    int border_min = 0;
    int border_max = 0;
    int design = third;
    if (i == 1) {
        mode = LayoutMode::BOTH_SIDE;
        border_min = third;
        border_max = extent - 2 * third;
        design = 0;
    } else if (i == 2) {
        mode = LayoutMode::MAX_SIDE;
        design = extent - 2 * third;
    }
    if (along_x) {
        child.anchor_x = mode;
        child.border_min.x = border_min;
        child.border_max.x = border_max;
        child.design_size.x = design;
    } else {
        child.anchor_y = mode;
        child.border_min.y = border_min;
        child.border_max.y = border_max;
        child.design_size.y = design;
    }
}

// Even levels split their width in three, odd levels their height, so the
// 3^7 leaves tile the screen (about 6 x 24 pixels each).
std::unique_ptr<Node> make_subtree(int level, Size size, int& count, std::vector<Node*>& leaves) {
    ++count;
    std::unique_ptr<Node> node;
    if (level == kLevels - 1) {
        node = std::make_unique<FillNode>((count * 37) % 256);
        leaves.push_back(node.get());
        return node;
    }
    node = std::make_unique<Node>();
    if (level == kCacheLevel) {
        node->cache = true;
        if (count % 2) {
            node->cache_op = std::make_unique<CopyOp>();
        } else {
            node->cache_op = std::make_unique<AlphaOp>(200);
        }
    }
    const bool along_x = level % 2 == 0;
    const int extent = along_x ? size.width : size.height;
    for (int i = 0; i < kBranching; ++i) {
        const int third = extent / 3;
        const int own = i == 2 ? extent - 2 * third : third;
        const Size child_size = along_x ? Size{own, size.height} : Size{size.width, own};
        auto child = make_subtree(level + 1, child_size, count, leaves);
        anchor_third(*child, i, extent, along_x);
        node->insert_child(std::move(child), i);
    }
    return node;
}

struct Form {
    Form() { root = make_subtree(0, Size{kWidth, kHeight}, count, leaves); }

    std::unique_ptr<Node> root;
    std::vector<Node*> leaves;
    int count{0};
};

void mark_all_dirty(Node& node) {
    node.dirty = true;
    for (auto& child : node.children) {
        mark_all_dirty(*child);
    }
}

// The frame loop's part for the top form: fitted to the screen every
// frame, ticked, and drawn only when it asks to be.
void frame(FormNode& form, Canvas& canvas) {
    form.place(kWidth, kHeight);
    form.tick(1.0 / 60);
    if (form.needs_redraw()) {
        form.draw(canvas);
    }
}

void set_node_count(benchmark::State& state, const Form& form) {
    state.counters["nodes"] = form.count;
}

void first_layout_and_draw(benchmark::State& state) {
    RenderSurface screen(Size{kWidth, kHeight});
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<Form>();
        state.ResumeTiming();
        form->root->place(kWidth, kHeight);
        form->root->draw(screen, Point{0, 0});
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    set_node_count(state, Form());
}
BENCHMARK(first_layout_and_draw)->Unit(benchmark::kMicrosecond);

// The fixtures below share one form, laid out and drawn once up front.
struct Drawn {
    Drawn() : screen(Size{kWidth, kHeight}) {
        form.root->place(kWidth, kHeight);
        form.root->draw(screen, Point{0, 0});
    }
    Form form;
    RenderSurface screen;
};

// The leaves must tile the screen, or the draws below measure less than a
// whole form.
bool tiles_screen(const Form& form) {
    long long area = 0;
    for (const Node* leaf : form.leaves) {
        area += static_cast<long long>(leaf->width) * leaf->height;
    }
    return area == static_cast<long long>(kWidth) * kHeight;
}

void full_redraw(benchmark::State& state) {
    Drawn drawn;
    if (!tiles_screen(drawn.form)) {
        state.SkipWithError("the leaves do not tile the screen");
        return;
    }
    for (auto _ : state) {
        mark_all_dirty(*drawn.form.root);
        drawn.form.root->draw(drawn.screen, Point{0, 0});
    }
    set_node_count(state, drawn.form);
}
BENCHMARK(full_redraw)->Unit(benchmark::kMicrosecond);

void relayout_from_root(benchmark::State& state) {
    Drawn drawn;
    for (auto _ : state) {
        drawn.form.root->invalidate_layout();
        frame(*drawn.form.root, drawn.screen);
    }
    set_node_count(state, drawn.form);
}
BENCHMARK(relayout_from_root)->Unit(benchmark::kMicrosecond);

void relayout_from_leaf(benchmark::State& state) {
    Drawn drawn;
    // A first child: anchored MIN_SIDE, so its design width is its width.
    Node* leaf = drawn.form.leaves[drawn.form.leaves.size() / 2 / 3 * 3];
    const Point design = leaf->design_size;
    int grow = 0;
    for (auto _ : state) {
        leaf->set_design_size(Point{design.x + (++grow % 2) * 2, design.y});
        leaf->make_dirty();
        frame(*drawn.form.root, drawn.screen);
    }
    set_node_count(state, drawn.form);
}
BENCHMARK(relayout_from_leaf)->Unit(benchmark::kMicrosecond);

void clean_draw_with_caches(benchmark::State& state) {
    Drawn drawn;
    for (auto _ : state) {
        drawn.form.root->draw(drawn.screen, Point{0, 0});
    }
    set_node_count(state, drawn.form);
}
BENCHMARK(clean_draw_with_caches)->Unit(benchmark::kMicrosecond);

// The same frame without the tick: what fitting and asking cost alone.
void unchanged_frame_without_tick(benchmark::State& state) {
    Drawn drawn;
    for (auto _ : state) {
        FormNode& form = *drawn.form.root;
        form.place(kWidth, kHeight);
        benchmark::DoNotOptimize(form.needs_redraw());
    }
    set_node_count(state, drawn.form);
}
BENCHMARK(unchanged_frame_without_tick)->Unit(benchmark::kMicrosecond);

void unchanged_frame(benchmark::State& state) {
    Drawn drawn;
    int drawn_frames = 0;
    for (auto _ : state) {
        FormNode& form = *drawn.form.root;
        form.place(kWidth, kHeight);
        form.tick(1.0 / 60);
        if (form.needs_redraw()) {
            form.draw(drawn.screen);
            ++drawn_frames;
        }
    }
    state.counters["frames_drawn"] = drawn_frames;
    set_node_count(state, drawn.form);
}
BENCHMARK(unchanged_frame)->Unit(benchmark::kMicrosecond);

// The same through the program's own form stack: the Application ticks
// its top form and paints only when the form or the stack asks for it. A
// few frames first, so that the form is fitted to the usable area and the
// frame after the last change is behind.
void unchanged_frame_in_application(benchmark::State& state) {
    BenchDevice device;
    setenv("OSTREL_DISPLAY", "headless", 1);
    Application app(u"FormBench");
    Drawn drawn;
    app.add_modal_form(drawn.form.root.get(), false, false);
    const auto run_frame = [&] {
        app.tick(1.0 / 60);
        if (app.needs_redraw(true)) {
            app.paint(drawn.screen);
            return 1;
        }
        return 0;
    };
    for (int i = 0; i < 40; ++i) {
        run_frame();
    }
    int drawn_frames = 0;
    for (auto _ : state) {
        drawn_frames += run_frame();
    }
    app.remove_modal_form(drawn.form.root.get(), false);
    state.counters["frames_drawn"] = drawn_frames;
    set_node_count(state, drawn.form);
}
BENCHMARK(unchanged_frame_in_application)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_share("unchanged frame", "unchanged_frame", "full_redraw", "full_redraw");
        reporter.print_share("unchanged in app", "unchanged_frame_in_application", "full_redraw",
                             "full_redraw");
        reporter.print_share("unchanged no tick", "unchanged_frame_without_tick", "full_redraw",
                             "full_redraw");
        reporter.print_ratio("clean draw", "clean_draw_with_caches", "full_redraw", "full_redraw");
        reporter.print_ratio("relayout root", "relayout_from_root", "full_redraw", "full_redraw");
        reporter.print_ratio("relayout leaf", "relayout_from_leaf", "full_redraw", "full_redraw");
        reporter.print_ratio("first draw", "first_layout_and_draw", "full_redraw", "full_redraw");
    });
}

// Loading a large skin and building forms from it. The skin is made here
// with the real writer: 256 small pictures, four fonts and 40 sections of
// 125 nodes each (5000 nodes), every node with the keys real skins carry
// (kind, id, anchors, margins, design size, colour; some caches, fonts and
// pictures). Measured: the whole load_skin (file, structure check, 256
// bitmaps, fonts), the same skin without pictures (file and structure only),
// building one section's node tree and building all 40.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/support/BenchDevice.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/File.h"
#include "framework/platform/display/Surface.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/Node.h"
#include "tools/skin-writer/SkinWriter.h"

using namespace skin;

namespace {

constexpr int kPictures = 256;
constexpr int kSections = 40;
constexpr int kPanels = 4;  // per section
constexpr int kRows = 5;    // per panel
constexpr int kCells = 5;   // per row
constexpr int kNodesPerSection = 1 + kPanels * (1 + kRows * (1 + kCells));

// Pool layout of the strings the nodes name: kinds and keywords first, then
// one id per node of a section (ids repeat across sections, as in real
// skins where every form has its "title" and "back").
enum StringIndex : uint16_t { kNodeKind, kMinSide, kMaxSide, kCenter, kBothSide, kFirstId };

std::u16string to_u16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string numbered(const char* prefix, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%03d", prefix, n);
    return to_u16(text);
}

class SkinShape {
public:
    explicit SkinShape(bool with_pictures) : with_pictures_(with_pictures) {}

    SkinWriter build() {
        SkinWriter skin;
        if (with_pictures_) {
            for (int i = 0; i < kPictures; ++i) {
                skin.picture_names.push_back(numbered("pic", i));
            }
            skin.font_descriptions = {u"10 0 0 0 Tahoma", u"12 1 0 0 Tahoma", u"8 0 1 0 Tahoma",
                                      u"14 1 0 1 Tahoma"};
        }
        skin.string_values = {u"node", u"MIN_SIDE", u"MAX_SIDE", u"CENTER", u"BOTH_SIDE"};
        for (int i = 0; i < kNodesPerSection; ++i) {
            skin.string_values.push_back(numbered("item_", i));
        }
        for (int s = 0; s < kSections; ++s) {
            next_id_ = 0;
            skin.sections.emplace_back(numbered("Form", s), section(s));
        }
        return skin;
    }

private:
    SkinNode node(uint16_t anchor_x, uint16_t anchor_y, int salt) {
        SkinNode n;
        n.strings = {{u"type", kNodeKind},
                     {u"id", static_cast<uint16_t>(kFirstId + next_id_++)},
                     {u"anchor_x", anchor_x},
                     {u"anchor_y", anchor_y}};
        n.points = {{u"border_min", {static_cast<int16_t>(salt % 7), 2}},
                    {u"border_max", {2, static_cast<int16_t>(salt % 5)}},
                    {u"design_size", {static_cast<int16_t>(16 + salt % 40), 12}}};
        n.colors = {{u"outside_color", {static_cast<uint8_t>(salt), 40, 200}}};
        if (with_pictures_ && salt % 3 == 0) {
            SkinNode::PictureEntry picture;
            picture.name = u"picture";
            picture.index = static_cast<uint8_t>(salt % kPictures);
            picture.coordinates = {0, 0, 4, 4, 12, 12, 16, 16};
            n.pictures.push_back(picture);
            n.fonts = {{u"font", static_cast<uint32_t>(salt % 4)}};
        }
        return n;
    }

    SkinNode section(int s) {
        SkinNode root = node(kBothSide, kBothSide, s);
        root.ints = {{u"cache", 0}};
        for (int p = 0; p < kPanels; ++p) {
            SkinNode panel = node(kBothSide, p % 2 ? kMaxSide : kMinSide, s + p);
            panel.ints = {{u"cache", 1}, {u"cache_alpha", p == 0 ? -1 : 40}};
            for (int r = 0; r < kRows; ++r) {
                SkinNode row = node(kBothSide, kMinSide, s + p + r);
                for (int c = 0; c < kCells; ++c) {
                    row.children.push_back(node(c % 2 ? kCenter : kMinSide, kMinSide, s * 31 + c));
                }
                panel.children.push_back(std::move(row));
            }
            root.children.push_back(std::move(panel));
        }
        return root;
    }

    bool with_pictures_;
    int next_id_{0};
};

void write_pictures() {
    const auto surface = platform::create_surface(16, 16);
    for (int i = 0; i < kPictures; ++i) {
        File file(u"\\Skins\\" + numbered("pic", i) + u".bmp", 1);
        write_bmp_565(*surface, file);
    }
}

bool write_skin(const std::u16string& path, bool with_pictures) {
    std::string bytes;
    std::string error;
    if (!SkinShape(with_pictures).build().build_checked(bytes, error)) {
        std::fprintf(stderr, "skin_load_bench: %s\n", error.c_str());
        return false;
    }
    File file(path, 1);
    return file.write(bytes.data(), static_cast<int>(bytes.size())) ==
           static_cast<int>(bytes.size());
}

// The device, the pictures and both skins, made once for the whole run.
struct Fixture {
    Fixture() {
        std::filesystem::create_directories(device.root() / "fs" / "Skins");
        write_pictures();
        ready = write_skin(kFull, true) && write_skin(kBare, false);
    }

    static constexpr const char16_t* kFull = u"\\Skins\\Bench.skin";
    static constexpr const char16_t* kBare = u"\\Skins\\BenchBare.skin";
    BenchDevice device;
    BuiltinKinds kinds;
    ScreenInfo screen;
    bool ready{false};
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void run_load(benchmark::State& state, const char16_t* path) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the skin could not be written");
        return;
    }
    for (auto _ : state) {
        Properties properties;
        if (!properties.load_skin(path, f.screen)) {
            state.SkipWithError("the skin did not load");
            return;
        }
        benchmark::DoNotOptimize(properties.find_section(u"Form000"));
    }
    state.counters["nodes"] = benchmark::Counter(kSections * kNodesPerSection,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void load_skin_with_pictures(benchmark::State& state) {
    run_load(state, Fixture::kFull);
}
BENCHMARK(load_skin_with_pictures)->Unit(benchmark::kMillisecond);

void load_skin_structure_only(benchmark::State& state) {
    run_load(state, Fixture::kBare);
}
BENCHMARK(load_skin_structure_only)->Unit(benchmark::kMillisecond);

// Builds node trees from the loaded skin: one section (125 nodes, what
// opening a form costs) or all of them.
void run_build(benchmark::State& state, int sections) {
    Fixture& f = fixture();
    Properties properties;
    if (!f.ready || !properties.load_skin(Fixture::kFull, f.screen)) {
        state.SkipWithError("the skin did not load");
        return;
    }
    for (auto _ : state) {
        for (int s = 0; s < sections; ++s) {
            Node form;
            if (!form.load_from_skin(properties, numbered("Form", s))) {
                state.SkipWithError("a section is missing");
                return;
            }
            benchmark::DoNotOptimize(form.children.data());
        }
    }
    state.counters["nodes"] = benchmark::Counter(sections * kNodesPerSection,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void build_one_section(benchmark::State& state) {
    run_build(state, 1);
}
BENCHMARK(build_one_section)->Unit(benchmark::kMicrosecond);

void build_all_sections(benchmark::State& state) {
    run_build(state, kSections);
}
BENCHMARK(build_all_sections)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

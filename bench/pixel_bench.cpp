// The pixel operations against the floors and the usual references: fills
// against memset, copies against memcpy and pixman's SRC, the keyed copy
// against SDL's colour-keyed blit, the blends and fades against pixman's
// OVER, and the scaled copy against pixman's nearest-neighbour scaling. Each
// runs on the two screen sizes and at an even and an odd destination x, since
// the two-pixel word code depends on the row's alignment.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/foundation/pixel_ops/Raster.h"
#include "framework/foundation/pixel_ops/Rgb565.h"
#include "framework/platform/display/Surface.h"

namespace {

struct Geometry {
    int width;
    int height;
    int x;  // destination x: 0 (word-aligned rows) or 1 (odd start)
    std::string tag;
};

pixman_image_t* pixman_view(platform::Surface& surface) {
    return pixman_image_create_bits(PIXMAN_r5g6b5, surface.width, surface.height,
                                    reinterpret_cast<uint32_t*>(surface.pixels), surface.pitch);
}

SDL_Surface* sdl_view(platform::Surface& surface) {
    return SDL_CreateRGBSurfaceWithFormatFrom(surface.pixels, surface.width, surface.height, 16,
                                              surface.pitch, SDL_PIXELFORMAT_RGB565);
}

// A picture of the system's kind: a quarter key pixels, a quarter solid
// and half edge pixels (pre-darkened so blends stay in their channels),
// mixed at random, which is the worst case for branching code.
void paint_picture(platform::Surface& surface) {
    std::mt19937 random(42);
    for (int y = 0; y < surface.height; ++y) {
        uint16_t* row = surface.row(y);
        for (int x = 0; x < surface.width; ++x) {
            const uint32_t r = random();
            switch (r & 3) {
                case 0:
                    row[x] = kKeyColour;
                    break;
                case 1:
                    row[x] = static_cast<uint16_t>((r >> 8) | kSolidBit);
                    break;
                default:
                    row[x] = static_cast<uint16_t>((((r >> 8) & 0xF7DF) >> 1) & ~kSolidBit);
                    break;
            }
        }
    }
}

// The surfaces of one geometry: a destination one pixel wider than the
// drawn area, a full-size picture and a half-size one for scaling, with
// pixman and SDL views of the same pixels.
struct Scene {
    explicit Scene(const Geometry& g)
        : destination(platform::create_surface(g.width + 1, g.height)),
          source(platform::create_surface(g.width, g.height)),
          small(platform::create_surface(g.width / 2, g.height / 2)),
          canvas(destination.get()) {
        paint_picture(*source);
        paint_picture(*small);
        pixman_destination = pixman_view(*destination);
        pixman_source = pixman_view(*source);
        pixman_small = pixman_view(*small);
        pixman_transform_t scale;
        pixman_transform_init_scale(&scale, pixman_double_to_fixed(0.5),
                                    pixman_double_to_fixed(0.5));
        pixman_image_set_transform(pixman_small, &scale);
        pixman_image_set_filter(pixman_small, PIXMAN_FILTER_NEAREST, nullptr, 0);
        const pixman_color_t half_alpha{0, 0, 0, 0x8000};
        half_black = pixman_image_create_solid_fill(&half_alpha);
        sdl_destination = sdl_view(*destination);
        sdl_source = sdl_view(*source);
        SDL_SetColorKey(sdl_source, SDL_TRUE, kKeyColour);
    }
    ~Scene() {
        for (pixman_image_t* image :
             {pixman_destination, pixman_source, pixman_small, half_black}) {
            pixman_image_unref(image);
        }
        SDL_FreeSurface(sdl_destination);
        SDL_FreeSurface(sdl_source);
    }

    std::unique_ptr<platform::Surface> destination;
    std::unique_ptr<platform::Surface> source;
    std::unique_ptr<platform::Surface> small;
    Canvas canvas;
    pixman_image_t* pixman_destination{nullptr};
    pixman_image_t* pixman_source{nullptr};
    pixman_image_t* pixman_small{nullptr};
    pixman_image_t* half_black{nullptr};
    SDL_Surface* sdl_destination{nullptr};
    SDL_Surface* sdl_source{nullptr};
};

using Body = void (*)(const Geometry&, Scene&);

// Each body draws the whole area once; the loop and the counters are shared.
void run(benchmark::State& state, const Geometry& g, Body body) {
    Scene scene(g);
    for (auto _ : state) {
        body(g, scene);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{g.width} * g.height * 2);
}

void ours_fill(const Geometry& g, Scene& s) {
    fill(s.canvas, {g.x, 0}, {g.width, g.height}, SolidFillOp(0x1234));
}

void memset_rows(const Geometry& g, Scene& s) {
    for (int y = 0; y < g.height; ++y) {
        std::memset(s.destination->row(y) + g.x, 0x12, static_cast<size_t>(g.width) * 2);
    }
}

void ours_copy(const Geometry& g, Scene& s) {
    blit(s.canvas, {g.x, 0}, *s.source, {0, 0}, {g.width, g.height}, CopyOp());
}

void memcpy_rows(const Geometry& g, Scene& s) {
    for (int y = 0; y < g.height; ++y) {
        std::memcpy(s.destination->row(y) + g.x, s.source->row(y),
                    static_cast<size_t>(g.width) * 2);
    }
}

void pixman_copy(const Geometry& g, Scene& s) {
    pixman_image_composite32(PIXMAN_OP_SRC, s.pixman_source, nullptr, s.pixman_destination, 0, 0, 0,
                             0, g.x, 0, g.width, g.height);
}

void ours_key_copy(const Geometry& g, Scene& s) {
    blit(s.canvas, {g.x, 0}, *s.source, {0, 0}, {g.width, g.height}, KeyCopyOp());
}

void sdl_key_copy(const Geometry& g, Scene& s) {
    SDL_Rect from{0, 0, g.width, g.height};
    SDL_Rect to{g.x, 0, g.width, g.height};
    SDL_BlitSurface(s.sdl_source, &from, s.sdl_destination, &to);
}

void ours_half(const Geometry& g, Scene& s) {
    blit(s.canvas, {g.x, 0}, *s.source, {0, 0}, {g.width, g.height}, HalfBlendOp());
}

void pixman_half(const Geometry& g, Scene& s) {
    pixman_image_composite32(PIXMAN_OP_OVER, s.pixman_source, s.half_black, s.pixman_destination, 0,
                             0, 0, 0, g.x, 0, g.width, g.height);
}

void ours_fade(const Geometry& g, Scene& s) {
    fill(s.canvas, {g.x, 0}, {g.width, g.height}, FadeOp(128));
}

void pixman_fade(const Geometry& g, Scene& s) {
    pixman_image_composite32(PIXMAN_OP_OVER, s.half_black, nullptr, s.pixman_destination, 0, 0, 0,
                             0, g.x, 0, g.width, g.height);
}

void ours_stretch(const Geometry& g, Scene& s) {
    stretch_blit(s.canvas, {g.x, 0}, {g.width, g.height}, *s.small, {0, 0},
                 {g.width / 2, g.height / 2}, CopyOp());
}

void pixman_stretch(const Geometry& g, Scene& s) {
    pixman_image_composite32(PIXMAN_OP_SRC, s.pixman_small, nullptr, s.pixman_destination, 0, 0, 0,
                             0, g.x, 0, g.width, g.height);
}

struct Comparison {
    const char* what;
    const char* ours_name;
    Body ours;
    const char* reference_name;
    Body reference;
};

const Comparison kComparisons[] = {
    {"fill", "fill", ours_fill, "memset", memset_rows},
    {"copy", "copy", ours_copy, "memcpy", memcpy_rows},
    {"copy", "copy", ours_copy, "pixman_src", pixman_copy},
    {"key_copy", "key_copy", ours_key_copy, "sdl_colorkey", sdl_key_copy},
    {"half_blend", "half_blend", ours_half, "pixman_over_mask", pixman_half},
    {"fade", "fade", ours_fade, "pixman_over_solid", pixman_fade},
    {"stretch", "stretch", ours_stretch, "pixman_nearest", pixman_stretch},
};

std::vector<Geometry> geometries() {
    std::vector<Geometry> list;
    for (const auto& [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
        for (int x : {0, 1}) {
            list.push_back(
                {width, height, x,
                 std::to_string(width) + "x" + std::to_string(height) + (x ? "/odd" : "/even")});
        }
    }
    return list;
}

void register_all(const std::vector<Geometry>& list) {
    std::vector<std::string> seen;
    auto add = [&](const std::string& name, const Geometry& g, Body body) {
        for (const std::string& s : seen) {
            if (s == name) {
                return;
            }
        }
        seen.push_back(name);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [g, body](benchmark::State& state) { run(state, g, body); });
    };
    for (const Geometry& g : list) {
        for (const Comparison& c : kComparisons) {
            add(std::string(c.ours_name) + "/" + g.tag, g, c.ours);
            add(std::string(c.reference_name) + "/" + g.tag, g, c.reference);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Geometry> list = geometries();
    register_all(list);
    return run_with_ratios(argc, argv, [&](const RatioReporter& reporter) {
        for (const Geometry& g : list) {
            for (const Comparison& c : kComparisons) {
                const std::string what = std::string(c.what) + " " + g.tag;
                reporter.print_ratio(what.c_str(), std::string(c.ours_name) + "/" + g.tag,
                                     std::string(c.reference_name) + "/" + g.tag, c.reference_name);
            }
        }
    });
}

// The pixel operations against the floors and the usual references: fills
// against memset and pixman's fill, copies against memcpy and pixman's SRC,
// the keyed copy against SDL's colour-keyed blit, the blends and fades
// against pixman's OVER, and the scaled copy against pixman's
// nearest-neighbour scaling. The spans pictures are drawn with (each source
// pixel repeated, the tiled middle wrapping round its source) and whole
// nine-patch pictures run against pixman drawing the same nine parts, tiled
// and magnified the same way. Each runs on the two screen sizes and at an
// even and an odd destination x, since the two-pixel word code depends on
// the row's alignment.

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
#include "framework/foundation/drawing/Picture.h"
#include "framework/foundation/drawing/PictureSource.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/foundation/pixel_ops/Raster.h"
#include "framework/foundation/pixel_ops/Rgb565.h"
#include "framework/platform/display/Surface.h"

using namespace foundation;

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

// Shows a rectangle of a surface to pixman magnified 2^shift times by
// nearest pixels, tiled beyond its edges.
pixman_image_t* pixman_part(platform::Surface& surface, int x, int y, int width, int height,
                            int shift) {
    pixman_image_t* part =
        pixman_image_create_bits(PIXMAN_r5g6b5, width, height,
                                 reinterpret_cast<uint32_t*>(surface.row(y) + x), surface.pitch);
    pixman_transform_t scale;
    const double factor = 1.0 / (1 << shift);
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(factor),
                                pixman_double_to_fixed(factor));
    pixman_image_set_transform(part, &scale);
    pixman_image_set_filter(part, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(part, PIXMAN_REPEAT_NORMAL);
    return part;
}

// A panel picture of the skins' kind: borders of a quarter of its side and
// a middle of half, which tiles. At shift 1 it is the 64 x 64 source of a
// skin made for 240 x 320 drawn on a 480 x 640 screen (every source pixel
// twice); at shift 0 a 128 x 128 source drawn as it is. pixman draws the
// same nine parts: one composite each, the middle ones repeating.
struct NinePatch {
    explicit NinePatch(int shift) : shift(shift) {
        const int side = 128 >> shift;
        auto surface = platform::create_surface(side, side);
        paint_picture(*surface);
        const int b = side / 4;
        const int cuts[4] = {0, b, side - b, side};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                parts[row * 3 + column] =
                    pixman_part(*surface, cuts[column], cuts[row], cuts[column + 1] - cuts[column],
                                cuts[row + 1] - cuts[row], shift);
            }
        }
        border = b << shift;
        auto source = std::make_shared<PictureSource>(WString(), std::move(surface));
        const Point p1{border, border};
        const Point p3{128, 128};
        picture = *Picture::make(std::move(source), {0, 0}, p1, p3 - p1, p3, shift);
    }
    ~NinePatch() {
        for (pixman_image_t* part : parts) {
            pixman_image_unref(part);
        }
    }

    // The nine parts of the rectangle (x, 0, width, height) through pixman.
    void draw_pixman(pixman_op_t op, pixman_image_t* mask, pixman_image_t* destination, int x,
                     int width, int height) const {
        const int xs[4] = {x, x + border, x + width - border, x + width};
        const int ys[4] = {0, border, height - border, height};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                pixman_image_composite32(op, parts[row * 3 + column], mask, destination, 0, 0, 0, 0,
                                         xs[column], ys[row], xs[column + 1] - xs[column],
                                         ys[row + 1] - ys[row]);
            }
        }
    }

    int shift;
    int border{0};
    Picture picture;
    pixman_image_t* parts[9]{};
};

// The surfaces of one geometry: a destination one pixel wider than the
// drawn area, a full-size picture and a half-size one for scaling, with
// pixman and SDL views of the same pixels, and the nine-patch pictures.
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
        pixman_small = pixman_part(*small, 0, 0, small->width, small->height, 1);
        const pixman_color_t half_alpha{0, 0, 0, 0x8000};
        half_black = pixman_image_create_solid_fill(&half_alpha);
        sdl_destination = sdl_view(*destination);
        sdl_source = sdl_view(*source);
        SDL_SetColorKey(sdl_source, SDL_TRUE, kKeyColour);
        for (int shift : {0, 1}) {
            middles[shift] = pixman_part(*source, 32 >> shift, 0, 64 >> shift, g.height, shift);
        }
    }
    ~Scene() {
        for (pixman_image_t* image : {pixman_destination, pixman_source, pixman_small, half_black,
                                      middles[0], middles[1]}) {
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
    // The 64 picture-unit middle of a nine-patch, at shift 0 and 1, tiled.
    pixman_image_t* middles[2]{};
    NinePatch nine_patches[2]{NinePatch(0), NinePatch(1)};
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

void pixman_solid_fill(const Geometry& g, Scene& s) {
    pixman_fill(reinterpret_cast<uint32_t*>(s.destination->pixels), s.destination->pitch / 4, 16,
                g.x, 0, g.width, g.height, 0x1234);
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

// Rows of a picture's tiled middle: 64 picture units from x = 32 of the
// source, starting 10 units in, as a nine-patch draws them.
template <int kShift>
void wrapped_rows(const Geometry& g, Scene& s, const PixelOp& op) {
    for (int y = 0; y < g.height; ++y) {
        op.copy_span_wrapped(s.destination->row(y) + g.x, s.source->row(y), 42, g.width, kShift, 32,
                             96);
    }
}

template <int kShift>
void ours_wrapped_copy(const Geometry& g, Scene& s) {
    wrapped_rows<kShift>(g, s, CopyOp());
}

template <int kShift>
void ours_wrapped_half(const Geometry& g, Scene& s) {
    wrapped_rows<kShift>(g, s, HalfBlendOp());
}

template <int kShift>
void pixman_wrapped_copy(const Geometry& g, Scene& s) {
    pixman_image_composite32(PIXMAN_OP_SRC, s.middles[kShift], nullptr, s.pixman_destination, 10, 0,
                             0, 0, g.x, 0, g.width, g.height);
}

template <int kShift>
void pixman_wrapped_half(const Geometry& g, Scene& s) {
    pixman_image_composite32(PIXMAN_OP_OVER, s.middles[kShift], s.half_black, s.pixman_destination,
                             10, 0, 0, 0, g.x, 0, g.width, g.height);
}

// Rows of a half-width picture with every pixel twice (shift 1).
void shifted_rows(const Geometry& g, Scene& s, const PixelOp& op) {
    for (int y = 0; y < g.height; ++y) {
        op.copy_span_shifted(s.destination->row(y) + g.x, s.small->row(y / 2), 0, g.width, 1);
    }
}

void ours_shifted_copy(const Geometry& g, Scene& s) {
    shifted_rows(g, s, CopyOp());
}

void ours_shifted_half(const Geometry& g, Scene& s) {
    shifted_rows(g, s, HalfBlendOp());
}

void pixman_stretch_half(const Geometry& g, Scene& s) {
    pixman_image_composite32(PIXMAN_OP_OVER, s.pixman_small, s.half_black, s.pixman_destination, 0,
                             0, 0, 0, g.x, 0, g.width, g.height);
}

template <int kShift>
void ours_nine_copy(const Geometry& g, Scene& s) {
    s.nine_patches[kShift].picture.draw(s.canvas, {g.x, 0}, {g.width, g.height}, CopyOp());
}

template <int kShift>
void ours_nine_half(const Geometry& g, Scene& s) {
    s.nine_patches[kShift].picture.draw(s.canvas, {g.x, 0}, {g.width, g.height}, HalfBlendOp());
}

template <int kShift>
void pixman_nine_copy(const Geometry& g, Scene& s) {
    s.nine_patches[kShift].draw_pixman(PIXMAN_OP_SRC, nullptr, s.pixman_destination, g.x, g.width,
                                       g.height);
}

template <int kShift>
void pixman_nine_half(const Geometry& g, Scene& s) {
    s.nine_patches[kShift].draw_pixman(PIXMAN_OP_OVER, s.half_black, s.pixman_destination, g.x,
                                       g.width, g.height);
}

struct Reference {
    const char* name;
    Body body;
};

// Ours against one or two references, printed side by side.
struct Comparison {
    const char* what;
    const char* ours_name;
    Body ours;
    std::vector<Reference> references;
};

const Comparison kComparisons[] = {
    {"fill", "fill", ours_fill, {{"memset", memset_rows}, {"pixman_fill", pixman_solid_fill}}},
    {"copy", "copy", ours_copy, {{"memcpy", memcpy_rows}, {"pixman_src", pixman_copy}}},
    {"key_copy", "key_copy", ours_key_copy, {{"sdl_colorkey", sdl_key_copy}}},
    {"half_blend", "half_blend", ours_half, {{"pixman_over_mask", pixman_half}}},
    {"fade", "fade", ours_fade, {{"pixman_over_solid", pixman_fade}}},
    {"stretch", "stretch", ours_stretch, {{"pixman_nearest", pixman_stretch}}},
    {"shifted_copy", "shifted_copy", ours_shifted_copy, {{"pixman_nearest", pixman_stretch}}},
    {"shifted_half",
     "shifted_half",
     ours_shifted_half,
     {{"pixman_nearest_over", pixman_stretch_half}}},
    {"wrapped_copy s0",
     "wrapped_copy_s0",
     ours_wrapped_copy<0>,
     {{"pixman_repeat_s0", pixman_wrapped_copy<0>}}},
    {"wrapped_copy s1",
     "wrapped_copy_s1",
     ours_wrapped_copy<1>,
     {{"pixman_repeat_s1", pixman_wrapped_copy<1>}}},
    {"wrapped_half s0",
     "wrapped_half_s0",
     ours_wrapped_half<0>,
     {{"pixman_repeat_over_s0", pixman_wrapped_half<0>}}},
    {"wrapped_half s1",
     "wrapped_half_s1",
     ours_wrapped_half<1>,
     {{"pixman_repeat_over_s1", pixman_wrapped_half<1>}}},
    {"ninepatch_copy s0",
     "ninepatch_copy_s0",
     ours_nine_copy<0>,
     {{"pixman_nine_s0", pixman_nine_copy<0>}}},
    {"ninepatch_copy s1",
     "ninepatch_copy_s1",
     ours_nine_copy<1>,
     {{"pixman_nine_s1", pixman_nine_copy<1>}}},
    {"ninepatch_half s0",
     "ninepatch_half_s0",
     ours_nine_half<0>,
     {{"pixman_nine_over_s0", pixman_nine_half<0>}}},
    {"ninepatch_half s1",
     "ninepatch_half_s1",
     ours_nine_half<1>,
     {{"pixman_nine_over_s1", pixman_nine_half<1>}}},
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
            for (const Reference& r : c.references) {
                add(std::string(r.name) + "/" + g.tag, g, r.body);
            }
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
                std::vector<RatioReporter::Against> against;
                for (const Reference& r : c.references) {
                    against.push_back({std::string(r.name) + "/" + g.tag, r.name});
                }
                reporter.print_ratios(what.c_str(), std::string(c.ours_name) + "/" + g.tag,
                                      against);
            }
        }
    });
}

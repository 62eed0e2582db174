// picture-convert: turns an artwork PNG into a 16-bit BMP picture.
//
//     picture-convert [--mask] [--edges none|quarter|half|three-quarter] INPUT.png OUTPUT.bmp
//     picture-convert --to-png INPUT.bmp OUTPUT.png
//
// Pictures: fully transparent pixels become the key 0xF81F, opaque ones get
// the solid bit, partly transparent ones become edge pixels premultiplied for
// the blend the picture is drawn with (--edges, default half; the rule is in
// ArtworkPixels.h). Masks (--mask): every pixel holds alpha >> 3 in its low
// five bits. The output is written whole or not at all. --to-png goes the
// other way for screenshots: a 16-bit frame becomes an RGB PNG.

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/MemoryWriter.h"
#include "tools/common/ToolFiles.h"
#include "tools/common/ToolUsage.h"
#include "tools/picture-convert/ArtworkPixels.h"
#include "tools/picture-convert/ScreenshotPng.h"

using namespace foundation;

namespace {

const ToolUsage kUsage{
    "picture-convert",
    "usage: picture-convert [--mask] [--edges none|quarter|half|three-quarter] INPUT.png "
    "OUTPUT.bmp\n"
    "       picture-convert --to-png INPUT.bmp OUTPUT.png\n"
    "Turns an artwork PNG into a 16-bit BMP picture (--mask: its mask), or a 16-bit BMP\n"
    "frame into a PNG.\n"};

struct Options {
    bool mask{false};
    bool to_png{false};
    EdgeShare edges{EdgeShare::kHalf};
    std::string input;
    std::string output;
};

struct RgbaImage {
    int width{0};
    int height{0};
    std::vector<uint8_t> pixels;  // straight RGBA, top row first
};

bool parse_edges(const char* text, EdgeShare& out) {
    const struct {
        const char* name;
        EdgeShare share;
    } names[] = {{"none", EdgeShare::kNone},
                 {"quarter", EdgeShare::kQuarter},
                 {"half", EdgeShare::kHalf},
                 {"three-quarter", EdgeShare::kThreeQuarter}};
    for (const auto& entry : names) {
        if (std::strcmp(text, entry.name) == 0) {
            out = entry.share;
            return true;
        }
    }
    return false;
}

// The options and the two files; empty, or what is wrong with them.
std::string parse_options(int argc, char** argv, Options& out) {
    Options options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mask") {
            options.mask = true;
        } else if (arg == "--to-png") {
            options.to_png = true;
        } else if (arg == "--edges") {
            if (i + 1 >= argc) {
                return "--edges needs none, quarter, half or three-quarter";
            }
            if (!parse_edges(argv[++i], options.edges)) {
                return std::string("unknown --edges '") + argv[i] + "'";
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option '" + arg + "'";
        } else {
            files.push_back(arg);
        }
    }
    if (options.to_png && (options.mask || options.edges != EdgeShare::kHalf)) {
        return "--to-png takes no other option";
    }
    if (files.size() != 2) {
        return files.size() < 2 ? "needs an input and an output file" : "too many arguments";
    }
    options.input = files[0];
    options.output = files[1];
    out = options;
    return {};
}

bool read_png(const std::string& path, RgbaImage& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        std::fprintf(stderr, "picture-convert: %s: %s\n", path.c_str(), image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    if (image.width > static_cast<png_uint_32>(platform::kMaxSurfaceSide) ||
        image.height > static_cast<png_uint_32>(platform::kMaxSurfaceSide)) {
        std::fprintf(stderr, "picture-convert: %s: too large\n", path.c_str());
        png_image_free(&image);
        return false;
    }
    RgbaImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "picture-convert: %s: %s\n", path.c_str(), image.message);
        return false;
    }
    out = std::move(result);
    return true;
}

std::unique_ptr<platform::Surface> convert(const RgbaImage& image, const Options& options) {
    auto surface = platform::create_surface(image.width, image.height);
    if (!surface) {
        return nullptr;
    }
    const uint8_t* pixel = image.pixels.data();
    for (int y = 0; y < image.height; ++y) {
        uint16_t* row = surface->row(y);
        for (int x = 0; x < image.width; ++x, pixel += 4) {
            row[x] = options.mask
                         ? mask_pixel(pixel[3])
                         : picture_pixel(pixel[0], pixel[1], pixel[2], pixel[3], options.edges);
        }
    }
    return surface;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (ToolUsage::is_help(argv[i])) {
            return kUsage.help();
        }
    }
    Options options;
    if (const std::string problem = parse_options(argc, argv, options); !problem.empty()) {
        return kUsage.wrong(problem);
    }
    if (options.to_png) {
        return bmp_to_png(options.input, options.output);
    }
    RgbaImage image;
    if (!read_png(options.input, image)) {
        return 1;
    }
    const auto surface = convert(image, options);
    MemoryWriter bmp;
    std::string problem;
    if (!surface || !write_bmp_565(*surface, bmp)) {
        return kUsage.fail("cannot convert " + options.input);
    }
    const std::string_view bytes(reinterpret_cast<const char*>(bmp.bytes.data()), bmp.bytes.size());
    return write_output_file(options.output, bytes, problem) ? 0 : kUsage.fail(problem);
}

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
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/MemoryWriter.h"
#include "tools/picture-convert/ArtworkPixels.h"
#include "tools/picture-convert/ScreenshotPng.h"

namespace {

struct Options {
    bool mask{false};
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

bool parse_options(int argc, char** argv, Options& out) {
    Options options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mask") == 0) {
            options.mask = true;
        } else if (std::strcmp(argv[i], "--edges") == 0 && i + 1 < argc) {
            if (!parse_edges(argv[++i], options.edges)) {
                return false;
            }
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return false;
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.size() != 2) {
        return false;
    }
    options.input = files[0];
    options.output = files[1];
    out = options;
    return true;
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

// Writes through a temporary file beside the output and renames it, so a
// failed run never leaves half a picture for the build to pick up.
bool write_whole(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--to-png") == 0) {
        return bmp_to_png(argv[2], argv[3]);
    }
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: picture-convert [--mask] [--edges none|quarter|half|three-quarter] "
                     "INPUT.png OUTPUT.bmp\n"
                     "       picture-convert --to-png INPUT.bmp OUTPUT.png\n");
        return 2;
    }
    RgbaImage image;
    if (!read_png(options.input, image)) {
        return 1;
    }
    const auto surface = convert(image, options);
    MemoryWriter bmp;
    if (!surface || !write_bmp_565(*surface, bmp) || !write_whole(options.output, bmp.bytes)) {
        std::fprintf(stderr, "picture-convert: cannot write %s\n", options.output.c_str());
        return 1;
    }
    return 0;
}

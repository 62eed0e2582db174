/*
 * Builds in-memory PNG and JPEG files from a simple RGBA Image with libpng and libjpeg. encode_png
 * streams libpng's output into a byte vector through append_bytes, after packing each pixel into
 * 4, 3 or 1 channels. encode_jpeg writes RGB scanlines into libjpeg's memory destination and
 * copies the finished buffer out. encode_png returns an empty vector if libpng reports an error.
 */
#pragma once

// Small PNG and JPEG encoders for photo tests and fuzz seeds.

#include <png.h>

#include <jpeglib.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <vector>

namespace foundation {

namespace photo_files {

struct Rgba {
    uint8_t r, g, b, a;
};

// An image of straight RGBA, top row first.
struct Image {
    int width{0};
    int height{0};
    std::vector<Rgba> pixels;

    // Pixels are stored row-major, so (2, 1) in a 4-wide image is element 6.
    Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
};

inline Image make_image(int width, int height, Rgba colour) {
    // Every pixel gets the same colour; the pixel count is computed in int.
    return {width, height, std::vector<Rgba>(static_cast<size_t>(width * height), colour)};
}

// libpng's write callback: the io pointer is the vector given to png_set_write_fn, and each chunk
// of bytes is appended to its end.
inline void append_bytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The output is a vector in memory, so there is nothing to flush.
inline void no_flush(png_structp) {}

// colour_type: PNG_COLOR_TYPE_RGBA, PNG_COLOR_TYPE_RGB or PNG_COLOR_TYPE_GRAY
// (the red channel); interlaced writes Adam7.
inline std::vector<uint8_t> encode_png(const Image& image, int colour_type = PNG_COLOR_TYPE_RGBA,
                                       bool interlaced = false) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on an error; the structures are freed and an empty vector is
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append_bytes, no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, colour_type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Any colour type other than RGBA or RGB takes one channel, so gray images keep only red.
    const int channels = colour_type == PNG_COLOR_TYPE_RGBA  ? 4
                         : colour_type == PNG_COLOR_TYPE_RGB ? 3
                                                             : 1;
    std::vector<uint8_t> rows(static_cast<size_t>(image.width * image.height * channels));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.pixels[static_cast<size_t>(y * image.width + x)];
            // The first channels entries are copied: RGB drops alpha and one channel keeps red.
            const uint8_t values[4] = {p.r, p.g, p.b, p.a};
            for (int c = 0; c < channels; ++c) {
                rows[static_cast<size_t>((y * image.width + x) * channels + c)] = values[c];
            }
        }
        // Row y starts width * channels bytes after row y - 1; rows is never resized after this
        // point, so the pointers stay valid.
        pointers.push_back(rows.data() + static_cast<size_t>(y * image.width * channels));
    }
    // Given every row at once, libpng makes the Adam7 passes itself when interlacing is on.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A baseline (or progressive) JPEG of the image's colours at high quality.
inline std::vector<uint8_t> encode_jpeg(const Image& image, bool progressive = false) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The standard error manager, whose default reaction to a fatal error ends the process.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows buffer itself; buffer and size hold the result after
    // jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set first.
    jpeg_set_defaults(&info);
    // TRUE keeps the quantisation tables in the baseline range at quality 95.
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive) {
        // Replaces the default single-scan script and must follow jpeg_set_defaults.
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(image.width * 3));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.pixels[static_cast<size_t>(y * image.width + x)];
            row[static_cast<size_t>(3 * x)] = p.r;
            row[static_cast<size_t>(3 * x + 1)] = p.g;
            row[static_cast<size_t>(3 * x + 2)] = p.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    // The buffer from jpeg_mem_dest is freed with free once it has been copied out.
    std::free(buffer);
    return out;
}

}  // namespace photo_files

}  // namespace foundation

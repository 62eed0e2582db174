#include "framework/foundation/drawing/PngPhoto.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/foundation/drawing/Photo.h"
#include "framework/foundation/drawing/PhotoScaler.h"

namespace foundation {

namespace {

// Interlaced photos arrive in passes and are decoded whole; this bounds the
// memory they take (four bytes a pixel).
constexpr int64_t kMaxInterlacedPixels = int64_t{1} << 24;

struct MemoryInput {
    const uint8_t* bytes{nullptr};
    size_t length{0};
    size_t position{0};
};

void read_input(png_structp png, png_bytep destination, size_t count) {
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (input->length - input->position < count) {
        png_error(png, "truncated");
    }
    std::memcpy(destination, input->bytes + input->position, count);
    input->position += count;
}

// libpng reports through these; errors end the decoding at its setjmp and
// nothing is printed.
void on_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

struct PngReader {
    png_structp png{nullptr};
    png_infop info{nullptr};

    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Every colour type becomes 8-bit straight RGBA.
void request_rgba(png_structp png, png_infop info) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    const int colour = png_get_color_type(png, info);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
}

// Runs the libpng calls that may fail; no object with a destructor lives in
// the frames a failure jumps over. rows holds one row, or the whole image
// for an interlaced photo.
bool read_rows(png_structp png, png_infop info, int passes, std::vector<uint8_t>& rows,
               PhotoScaler& scaler) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const size_t stride = png_get_rowbytes(png, info);
    const int needed = scaler.rows_needed();
    if (passes > 1) {
        const int height = static_cast<int>(png_get_image_height(png, info));
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < height; ++y) {
                png_read_row(png, rows.data() + y * stride, nullptr);
            }
        }
        for (int y = 0; y < needed; ++y) {
            scaler.add_row(rows.data() + y * stride);
        }
        return true;
    }
    for (int y = 0; y < needed; ++y) {
        png_read_row(png, rows.data(), nullptr);
        scaler.add_row(rows.data());
    }
    return true;
}

// Reads the header and sets the transformations; false on a bad header.
bool read_header(png_structp png, png_infop info, int& passes) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    request_rgba(png, info);
    passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == 4 * static_cast<size_t>(png_get_image_width(png, info));
}

}  // namespace

bool is_png(std::span<const uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool decode_png_photo(std::span<const uint8_t> bytes, platform::Surface& box, uint16_t background,
                      PhotoRoom& room) {
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (!reader.png || !(reader.info = png_create_info_struct(reader.png))) {
        return false;
    }
    MemoryInput input{bytes.data(), bytes.size(), 0};
    png_set_read_fn(reader.png, &input, read_input);
    png_set_user_limits(reader.png, 1 << 16, 1 << 16);
    int passes = 1;
    if (!read_header(reader.png, reader.info, passes)) {
        return false;
    }
    const Size size{static_cast<int>(png_get_image_width(reader.png, reader.info)),
                    static_cast<int>(png_get_image_height(reader.png, reader.info))};
    const int64_t pixels = int64_t{size.width} * size.height;
    const PhotoFit fit = fit_photo(size, {box.width, box.height});
    if (pixels > kMaxPhotoPixels || (passes > 1 && pixels > kMaxInterlacedPixels) || fit.empty()) {
        return false;
    }
    room.rows.resize(static_cast<size_t>(4) * size.width * (passes > 1 ? size.height : 1));
    PhotoScaler scaler(size, 4, fit, box, background, room);
    return read_rows(reader.png, reader.info, passes, room.rows, scaler);
}

}  // namespace foundation

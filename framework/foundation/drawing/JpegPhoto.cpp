#include "framework/foundation/drawing/JpegPhoto.h"

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>
#include <cstddef>
#include <cstdio>

#include <csetjmp>
#include <vector>

#include "framework/foundation/drawing/Photo.h"
#include "framework/foundation/drawing/PhotoScaler.h"

namespace foundation {

namespace {

// Working memory the decoder may take (progressive photos keep all their
// coefficients); beyond it libjpeg fails instead of allocating.
constexpr long kMaxDecoderMemory = 256L << 20;
// Progressive photos with more scans than this are refused: real ones have
// around ten, crafted ones thousands, each a pass over the whole photo.
constexpr int kMaxScans = 100;

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

[[noreturn]] void on_error(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings are not printed. Data that ends early or breaks off is an error:
// libjpeg would otherwise invent the rest of the photo.
void on_message(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
        on_error(info);
    }
}

void on_progress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) {
        on_error(info);
    }
}

// The largest reduction libjpeg can decode at (1/8 .. 1) that still leaves
// at least the fitted size.
int reduction_for(Size photo, Size fitted) {
    for (int denominator : {8, 4, 2}) {
        if ((photo.width + denominator - 1) / denominator >= fitted.width &&
            (photo.height + denominator - 1) / denominator >= fitted.height) {
            return denominator;
        }
    }
    return 1;
}

struct Decoder {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
    PhotoFit fit;
};

// Each step below runs libjpeg calls that may fail under its own setjmp and
// creates no object with a destructor, so a failure's jump back skips nothing
// that needs cleaning up.
bool create(Decoder& decoder) {
    if (setjmp(decoder.errors.jump)) {
        return false;
    }
    jpeg_create_decompress(&decoder.info);
    decoder.info.progress = &decoder.progress;
    decoder.info.mem->max_memory_to_use = kMaxDecoderMemory;
    return true;
}

bool read_header(Decoder& decoder, std::span<const uint8_t> bytes, Size box) {
    jpeg_decompress_struct& info = decoder.info;
    if (setjmp(decoder.errors.jump)) {
        return false;
    }
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const Size size{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    decoder.fit = fit_photo(size, box);
    if (int64_t{size.width} * size.height > kMaxPhotoPixels || decoder.fit.empty()) {
        return false;
    }
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(reduction_for(size, decoder.fit.size));
    jpeg_start_decompress(&info);
    return info.output_components == 3;
}

bool read_rows(Decoder& decoder, std::vector<uint8_t>& row, PhotoScaler& scaler) {
    if (setjmp(decoder.errors.jump)) {
        return false;
    }
    JSAMPROW rows[1] = {row.data()};
    const int needed = scaler.rows_needed();
    for (int y = 0; y < needed; ++y) {
        if (jpeg_read_scanlines(&decoder.info, rows, 1) != 1) {
            return false;
        }
        scaler.add_row(row.data());
    }
    return true;
}

}  // namespace

bool is_jpeg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool decode_jpeg_photo(std::span<const uint8_t> bytes, platform::Surface& box, uint16_t background,
                       PhotoRoom& room) {
    Decoder decoder;
    decoder.info.err = jpeg_std_error(&decoder.errors.base);
    decoder.errors.base.error_exit = on_error;
    decoder.errors.base.emit_message = on_message;
    decoder.progress.progress_monitor = on_progress;
    bool ok = create(decoder) && read_header(decoder, bytes, {box.width, box.height});
    if (ok) {
        const Size decoded{static_cast<int>(decoder.info.output_width),
                           static_cast<int>(decoder.info.output_height)};
        room.rows.resize(static_cast<size_t>(3) * decoded.width);
        PhotoScaler scaler(decoded, 3, decoder.fit, box, background, room);
        ok = read_rows(decoder, room.rows, scaler);
    }
    // Safe after any failure: a decoder whose creation failed has no memory
    // manager and is left alone.
    jpeg_destroy_decompress(&decoder.info);
    return ok;
}

}  // namespace foundation

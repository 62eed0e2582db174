/*
 * Reads and writes uncompressed 16-bit BMP pictures to and from platform surfaces. Reading takes
 * the first 54 header bytes, lets parse_headers check the bits per pixel, the sides and that the
 * input holds every pixel from the pixel offset on, skips any gap up to that offset and then has
 * read_rows copy all rows in one block, flipping bottom-up files so the top row comes first.
 * Writing builds a 70-byte header with RGB565 bit-field masks and emits the rows bottom-up, each
 * padded to bmp_row_size. Multi-byte fields are little-endian and go through the get_ and put_
 * helpers whatever the host's byte order.
 */
#include "framework/foundation/drawing/Bmp565.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace foundation {

namespace {

constexpr int kInfoHeaderSize = 40;
constexpr int kPixelsPerMetre = 2834;  // 72 dots per inch
// The compression value that says bit-field masks follow the info header.
constexpr uint32_t kBitFields = 3;

// Little-endian: the bytes 36 00 00 00 give 54.
uint32_t get_u32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The same bits read as signed, so FF FF FF FF gives -1; a negative height marks a top-down file.
int32_t get_i32(const uint8_t* bytes) {
    return static_cast<int32_t>(get_u32(bytes));
}

uint16_t get_u16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

void put_u32(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void put_u16(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

// Pixels are little-endian in the file; surfaces hold them in host order.
void swap_to_host(uint16_t* pixels, int count) {
    if constexpr (std::endian::native == std::endian::big) {
        for (int i = 0; i < count; ++i) {
            pixels[i] = static_cast<uint16_t>(pixels[i] >> 8 | pixels[i] << 8);
        }
    }
}

// What the headers say about the pixels, checked against the input's length.
struct BmpLayout {
    int width{0};
    int height{0};
    bool top_down{false};
    uint32_t pixel_offset{0};
};

// Offsets are the BMP layout: 10 pixel offset, 18 width, 22 height, 28 bits per pixel. Sides are
// widened to 64 bits so negating the smallest int and the size product below cannot overflow.
bool parse_headers(const uint8_t* headers, uint32_t input_size, BmpLayout& out) {
    if (get_u16(headers + 28) != 16) {
        return false;
    }
    const int64_t width = get_i32(headers + 18);
    const int64_t signed_height = get_i32(headers + 22);
    const int64_t height = signed_height < 0 ? -signed_height : signed_height;
    if (width < 1 || height < 1 || width > platform::kMaxSurfaceSide ||
        height > platform::kMaxSurfaceSide) {
        return false;
    }
    const uint32_t offset = get_u32(headers + 10);
    if (offset < static_cast<uint32_t>(kBmpMinimumPixelOffset)) {
        return false;
    }
    // Every row but the last must be whole; the last may lack its padding.
    const int64_t needed = static_cast<int64_t>(offset) +
                           (height - 1) * bmp_row_size(static_cast<int>(width)) + width * 2;
    if (needed > static_cast<int64_t>(input_size)) {
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.top_down = signed_height < 0;
    out.pixel_offset = offset;
    return true;
}

// The pixels come in one read, not a read a row: a skin's pictures are read
// from files at every start, and a read a row made a system call of each.
bool read_rows(ByteReader& input, const BmpLayout& layout, platform::Surface& surface) {
    // Relies on parse_headers having checked that the input holds total bytes past the pixel
    // offset.
    const int pixel_bytes = layout.width * 2;
    const int row_size = bmp_row_size(layout.width);
    // Every row but the last is whole; the last may lack its padding.
    const size_t total = static_cast<size_t>(layout.height - 1) * static_cast<size_t>(row_size) +
                         static_cast<size_t>(pixel_bytes);
    std::vector<uint8_t> block(total);
    if (input.read(block.data(), static_cast<int>(total)) != static_cast<int>(total)) {
        return false;
    }
    for (int i = 0; i < layout.height; ++i) {
        // Bottom-up files put their first stored row at the surface's last row.
        const int y = layout.top_down ? i : layout.height - 1 - i;
        uint16_t* row = surface.row(y);
        std::memcpy(row, block.data() + static_cast<size_t>(i) * static_cast<size_t>(row_size),
                    static_cast<size_t>(pixel_bytes));
        swap_to_host(row, layout.width);
    }
    return true;
}

void build_headers(uint8_t* headers, int width, int height) {
    // Counts every row padded, the last included.
    const uint32_t image_size = static_cast<uint32_t>(height) * bmp_row_size(width);
    // Zeroes every field not set below, including colour counts and the bytes after the masks.
    std::memset(headers, 0, kBmpHeaderSize);
    headers[0] = 'B';
    headers[1] = 'M';
    put_u32(headers + 2, kBmpHeaderSize + image_size);
    put_u32(headers + 10, kBmpHeaderSize);
    put_u32(headers + 14, kInfoHeaderSize);
    put_u32(headers + 18, static_cast<uint32_t>(width));
    // A positive height declares bottom-up rows, matching the order write_bmp_565 writes them in.
    put_u32(headers + 22, static_cast<uint32_t>(height));
    put_u16(headers + 26, 1);
    put_u16(headers + 28, 16);
    put_u32(headers + 30, kBitFields);
    put_u32(headers + 34, image_size);
    put_u32(headers + 38, kPixelsPerMetre);
    put_u32(headers + 42, kPixelsPerMetre);
    // The red, green and blue masks of RGB565.
    put_u32(headers + 54, 0xF800);
    put_u32(headers + 58, 0x07E0);
    put_u32(headers + 62, 0x001F);
}

}  // namespace

// Width 3: (48 + 31) / 32 = 2 words, 8 bytes; width 2: 63 / 32 = 1 word, 4 bytes.
int bmp_row_size(int width) {
    return ((width * 16 + 31) / 32) * 4;
}

std::unique_ptr<platform::Surface> read_bmp_565(ByteReader& input) {
    uint8_t headers[kBmpMinimumPixelOffset];
    // The input may already be past its start, so the bytes left are counted from where the BMP
    // begins; a position beyond the size leaves 0 and fails the size check.
    const uint32_t start = input.tell();
    if (input.read(headers, kBmpMinimumPixelOffset) != kBmpMinimumPixelOffset) {
        return nullptr;
    }
    const uint32_t size = input.size();
    const uint32_t available = size > start ? size - start : 0;
    BmpLayout layout;
    if (!parse_headers(headers, available, layout)) {
        return nullptr;
    }
    // Never negative, because parse_headers refuses offsets inside the headers.
    const int gap = static_cast<int>(layout.pixel_offset - kBmpMinimumPixelOffset);
    if (gap > 0 && input.skip(gap) != gap) {
        return nullptr;
    }
    auto surface = platform::create_surface(layout.width, layout.height);
    if (!surface || !read_rows(input, layout, *surface)) {
        return nullptr;
    }
    return surface;
}

// The padding bytes of row_bytes stay zero for every row, since each row overwrites only its first
// 2 * width bytes.
bool write_bmp_565(const platform::Surface& surface, ByteWriter& output) {
    uint8_t headers[kBmpHeaderSize];
    build_headers(headers, surface.width, surface.height);
    if (output.write(headers, kBmpHeaderSize) != kBmpHeaderSize) {
        return false;
    }
    const int row_size = bmp_row_size(surface.width);
    std::vector<uint8_t> row_bytes(static_cast<size_t>(row_size), 0);
    for (int y = surface.height - 1; y >= 0; --y) {
        const uint16_t* row = surface.row(y);
        for (int x = 0; x < surface.width; ++x) {
            // Stored little-endian whatever the host order.
            put_u16(row_bytes.data() + 2 * x, row[x]);
        }
        if (output.write(row_bytes.data(), row_size) != row_size) {
            return false;
        }
    }
    return true;
}

}  // namespace foundation

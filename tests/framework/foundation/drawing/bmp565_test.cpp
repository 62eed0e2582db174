/*
 * Tests write_bmp_565 and read_bmp_565 on 16-bit surfaces. It checks the exact header of a 2x2
 * file, row padding to a multiple of 4 bytes, and round trips of bottom-up and top-down files. It
 * also covers reading from the middle of a stream past a gap before the pixels, a missing last
 * padding, rejection of broken headers and sizes, and failure on short writes. numbered_surface
 * gives each pixel a value unique to its place, so a swapped or shifted row shows up in
 * expect_numbered.
 */
#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/MemoryWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/foundation/io/MemoryReader.h"

namespace foundation {

namespace {

// Accepts a fixed number of bytes, then nothing.
class ShortWriter : public ByteWriter {
public:
    explicit ShortWriter(int capacity) : capacity_(capacity) {}
    // Returns how many bytes it took; once capacity is used up, every write returns 0, which
    // write_bmp_565 sees as a short write.
    int write(const void*, int n) override {
        const int accepted = n < capacity_ ? n : capacity_;
        capacity_ -= accepted;
        return accepted;
    }
    bool is_open() const override { return true; }

private:
    int capacity_{0};
};

// Reads a little-endian 32-bit value; the top byte is cast first so shifting into bit 31 stays
// unsigned.
uint32_t u32_at(const std::vector<uint8_t>& bytes, size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// Stores value little-endian over four existing bytes.
void put_u32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// A surface whose pixel at (x, y) is 0x100 * y + x + 1.
std::unique_ptr<platform::Surface> numbered_surface(int width, int height) {
    auto surface = platform::create_surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixel (2, 1) becomes 0x103; the surfaces here are small enough that no two pixels
            // share a value.
            surface->row(y)[x] = static_cast<uint16_t>(0x100 * y + x + 1);
        }
    }
    return surface;
}

std::vector<uint8_t> write_bytes(const platform::Surface& surface) {
    MemoryWriter writer;
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function returning a
    // value.
    EXPECT_TRUE(write_bmp_565(surface, writer));
    return writer.bytes;
}

std::unique_ptr<platform::Surface> read_bytes(const std::vector<uint8_t>& bytes) {
    MemoryReader reader(ByteBuffer(static_cast<int>(bytes.size()), bytes.data()));
    return read_bmp_565(reader);
}

void expect_numbered(const platform::Surface& surface, int width, int height) {
    ASSERT_EQ(surface.width, width);
    ASSERT_EQ(surface.height, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(surface.row(y)[x], 0x100 * y + x + 1) << x << "," << y;
        }
    }
}

// Makes a bottom-up file top-down: negative height, rows in the other order.
std::vector<uint8_t> to_top_down(const std::vector<uint8_t>& bytes, int width, int height) {
    std::vector<uint8_t> flipped = bytes;
    // A 3-wide row is 6 bytes of pixels padded to 8.
    const size_t row = static_cast<size_t>(bmp_row_size(width));
    for (int i = 0; i < height; ++i) {
        // Stored row i moves to row height - 1 - i.
        std::copy_n(bytes.begin() + kBmpHeaderSize + i * row, row,
                    flipped.begin() + kBmpHeaderSize + (height - 1 - i) * row);
    }
    // Offset 22 holds the height; a negative height marks top-down order.
    put_u32(flipped, 22, static_cast<uint32_t>(-height));
    return flipped;
}

}  // namespace

TEST(Bmp565, TwoByTwoFileLayout) {
    const auto bytes = write_bytes(*numbered_surface(2, 2));
    // Headers take 70 bytes (14 file, 40 info, 16 for four masks), plus two rows of 4 bytes,
    // giving 78.
    ASSERT_EQ(bytes.size(), 78u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(u32_at(bytes, 2), 78u);
    EXPECT_EQ(u32_at(bytes, 6), 0u);
    EXPECT_EQ(u32_at(bytes, 10), 70u);
    EXPECT_EQ(u32_at(bytes, 14), 40u);
    EXPECT_EQ(u32_at(bytes, 18), 2u);
    EXPECT_EQ(u32_at(bytes, 22), 2u);
    // One plane, 16 bits per pixel.
    EXPECT_EQ(bytes[26] | bytes[27] << 8, 1);
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 16);
    // Compression 3 with masks, then an image size of 8 pixel bytes.
    EXPECT_EQ(u32_at(bytes, 30), 3u);
    EXPECT_EQ(u32_at(bytes, 34), 8u);
    EXPECT_EQ(u32_at(bytes, 38), 2834u);
    EXPECT_EQ(u32_at(bytes, 42), 2834u);
    EXPECT_EQ(u32_at(bytes, 46), 0u);
    EXPECT_EQ(u32_at(bytes, 50), 0u);
    // The masks lay out 5 bits of red, 6 of green and 5 of blue.
    EXPECT_EQ(u32_at(bytes, 54), 0xF800u);
    EXPECT_EQ(u32_at(bytes, 58), 0x07E0u);
    EXPECT_EQ(u32_at(bytes, 62), 0x001Fu);
    EXPECT_EQ(u32_at(bytes, 66), 0u);
    // Bottom row first, each pixel little-endian.
    const std::vector<uint8_t> pixels(bytes.begin() + 70, bytes.end());
    // The bottom row (0x101, 0x102) comes first as 01 01 02 01, then the top row (0x001, 0x002) as
    // 01 00 02 00.
    EXPECT_EQ(pixels, (std::vector<uint8_t>{0x01, 0x01, 0x02, 0x01, 0x01, 0x00, 0x02, 0x00}));
}

TEST(Bmp565, ThreePixelRowsArePaddedToEightBytes) {
    const auto bytes = write_bytes(*numbered_surface(3, 2));
    // Two 8-byte rows after the 70 header bytes make 86, and the image size field reads 16.
    ASSERT_EQ(bytes.size(), 70u + 2 * 8);
    EXPECT_EQ(u32_at(bytes, 34), 16u);
    for (size_t row = 0; row < 2; ++row) {
        EXPECT_EQ(bytes[70 + row * 8 + 6], 0);
        EXPECT_EQ(bytes[70 + row * 8 + 7], 0);
    }
    EXPECT_EQ(bytes[70 + 8], 0x01);  // top row's first pixel starts the second stored row
    EXPECT_EQ(bytes[70 + 9], 0x00);
}

TEST(Bmp565, RoundTripsBothOrientations) {
    struct Case {
        const char* name;
        int width, height;
        bool top_down;
    };
    constexpr Case cases[] = {
        {"bottom-up 3x2", 3, 2, false}, {"top-down 3x2", 3, 2, true},
        {"bottom-up 1x1", 1, 1, false}, {"top-down 5x4", 5, 4, true},
        {"bottom-up 4x3", 4, 3, false},
    };
    for (const auto& c : cases) {
        auto bytes = write_bytes(*numbered_surface(c.width, c.height));
        if (c.top_down) {
            bytes = to_top_down(bytes, c.width, c.height);
        }
        const auto surface = read_bytes(bytes);
        ASSERT_TRUE(surface) << c.name;
        expect_numbered(*surface, c.width, c.height);
    }
}

TEST(Bmp565, ReadsFromTheReadersPositionAndHonoursThePixelOffset) {
    // Some writers leave a gap between the headers and the pixels.
    auto bytes = write_bytes(*numbered_surface(3, 2));
    // Two stray bytes go after the headers and the offset moves to 72. Three more bytes go in
    // front, and the reader skips them, so offsets count from where the reader stood.
    bytes.insert(bytes.begin() + 70, {0xAA, 0xBB});
    put_u32(bytes, 10, 72);
    bytes.insert(bytes.begin(), {0x55, 0x66, 0x77});
    MemoryReader reader(ByteBuffer(static_cast<int>(bytes.size()), bytes.data()));
    reader.skip(3);
    const auto surface = read_bmp_565(reader);
    ASSERT_TRUE(surface);
    expect_numbered(*surface, 3, 2);
}

TEST(Bmp565, SignatureAndCompressionAreNotExamined) {
    auto bytes = write_bytes(*numbered_surface(2, 2));
    bytes[0] = 'X';
    // Compression 0 is ignored and the pixels are still read as 5-6-5.
    put_u32(bytes, 30, 0);
    const auto surface = read_bytes(bytes);
    ASSERT_TRUE(surface);
    expect_numbered(*surface, 2, 2);
}

TEST(Bmp565, LastRowMayLackItsPadding) {
    auto bytes = write_bytes(*numbered_surface(3, 2));
    // Dropping the last row's 2 padding bytes leaves 84 bytes, which still read fully.
    bytes.resize(bytes.size() - 2);
    const auto surface = read_bytes(bytes);
    ASSERT_TRUE(surface);
    expect_numbered(*surface, 3, 2);
}

TEST(Bmp565, MalformedFilesGiveNoSurface) {
    using Edit = std::function<void(std::vector<uint8_t>&)>;
    struct Case {
        const char* name;
        Edit edit;
    };
    // Each case breaks one thing in a valid 86-byte 3x2 file.
    const Case cases[] = {
        {"24 bits per pixel", [](auto& b) { b[28] = 24; }},
        {"zero width", [](auto& b) { put_u32(b, 18, 0); }},
        {"zero height", [](auto& b) { put_u32(b, 22, 0); }},
        {"negative width", [](auto& b) { put_u32(b, 18, static_cast<uint32_t>(-3)); }},
        {"huge width", [](auto& b) { put_u32(b, 18, 0x7FFFFFFF); }},
        {"huge height", [](auto& b) { put_u32(b, 22, 0x40000000); }},
        {"most negative height", [](auto& b) { put_u32(b, 22, 0x80000000u); }},
        {"side past the surface limit",
         [](auto& b) { put_u32(b, 18, platform::kMaxSurfaceSide + 1); }},
        {"size overflowing 32 bits",
         [](auto& b) {
             // 0x10000 by 0x10000 is 2^32 pixels, beyond 32 bits.
             put_u32(b, 18, 0x10000);
             put_u32(b, 22, 0x10000);
         }},
        {"big picture in a small file",
         [](auto& b) {
             // 4000 rows of 8000 bytes need 32,000,000 pixel bytes, far more than the file holds.
             put_u32(b, 18, 4000);
             put_u32(b, 22, 4000);
         }},
        {"offset inside the headers", [](auto& b) { put_u32(b, 10, 20); }},
        {"offset past the file", [](auto& b) { put_u32(b, 10, 1000); }},
        {"offset far past the file", [](auto& b) { put_u32(b, 10, 0xFFFFFFF0u); }},
        {"offset leaving too few pixels", [](auto& b) { put_u32(b, 10, 74); }},
        {"pixels cut short", [](auto& b) { b.resize(b.size() - 3); }},
        {"headers cut short", [](auto& b) { b.resize(50); }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const auto& c : cases) {
        auto bytes = write_bytes(*numbered_surface(3, 2));
        c.edit(bytes);
        EXPECT_FALSE(read_bytes(bytes)) << c.name;
    }
}

TEST(Bmp565, ShortWriteFails) {
    const auto surface = numbered_surface(3, 2);
    // 86 bytes are needed: these stop at nothing, inside the headers, right after them, in the
    // first row and one byte short.
    for (const int capacity : {0, 69, 70, 77, 85}) {
        ShortWriter writer(capacity);
        EXPECT_FALSE(write_bmp_565(*surface, writer)) << capacity;
    }
    ShortWriter enough(86);
    EXPECT_TRUE(write_bmp_565(*surface, enough));
}

}  // namespace foundation

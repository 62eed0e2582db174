/*
 * Builds square icons from 16-bit BMP pictures. load_icon_file reads a picture through
 * read_bmp_565 and hands it to icon_from_picture, which box-averages each icon pixel's source span
 * with Coverage: the average of the non-key pixels goes to a colour surface and their share of the
 * span, scaled to 0..31, to a mask surface. Both surfaces become one IconImage, which
 * load_icon_file registers with the IconTable. system_icon_size takes the size from the device
 * configuration.
 */
#include "framework/foundation/drawing/IconFile.h"

#include <cstdint>

#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/File.h"
#include "framework/platform/device/Device.h"

namespace foundation {

namespace {

constexpr int kDefaultIconSize = 32;
constexpr int kMaxIconSize = 256;
constexpr uint16_t kKey = 0xF81F;

// Sums of the opaque pixels of one icon pixel's area.
struct Coverage {
    uint32_t red{0};
    uint32_t green{0};
    uint32_t blue{0};
    uint32_t opaque{0};
    uint32_t area{0};

    void add(uint16_t pixel) {
        ++area;
        if (pixel == kKey) {
            return;
        }
        // Channels are summed in their own widths: 5 bits of red, 6 of green, 5 of blue.
        red += pixel >> 11;
        green += (pixel >> 5) & 0x3F;
        blue += pixel & 0x1F;
        ++opaque;
    }
    uint16_t colour() const {
        if (opaque == 0) {
            return 0;
        }
        // Adding half the count rounds each average to nearest rather than down.
        const uint32_t half = opaque / 2;
        return static_cast<uint16_t>(((red + half) / opaque) << 11 |
                                     ((green + half) / opaque) << 5 | (blue + half) / opaque);
    }
    // area is never zero, since span gives at least one pixel on each axis; with area 4 and opaque
    // 3 the weight is (93 + 2) / 4 = 23.
    uint16_t weight() const { return static_cast<uint16_t>((opaque * 31 + area / 2) / area); }
};

// The source span [start, end) of destination index i of n over length
// source pixels: at least one pixel, so enlarging repeats pixels.
void span(int i, int n, int length, int& start, int& end) {
    // Shrinking with length 4 and n 3, index 1 covers 4 / 3 = 1 to 8 / 3 = 2. Enlarging with
    // length 2 and n 4, index 0 gives 0 to 0, which becomes 0 to 1.
    start = static_cast<int>(static_cast<int64_t>(i) * length / n);
    end = static_cast<int>(static_cast<int64_t>(i + 1) * length / n);
    end = end > start ? end : start + 1;
}

}  // namespace

int system_icon_size() {
    const int64_t size = platform::Device::current().config().get_int("SM_CXICON", 0);
    return size <= 0 || size > kMaxIconSize ? kDefaultIconSize : static_cast<int>(size);
}

int small_icon_size() {
    // Integer halving: 32 gives 16, 33 also 16.
    return system_icon_size() / 2;
}

std::unique_ptr<platform::IconImage> icon_from_picture(const platform::Surface& picture, int size) {
    if (picture.width <= 0 || picture.height <= 0 || size <= 0 || size > kMaxIconSize) {
        return nullptr;
    }
    auto colour = platform::create_surface(size, size);
    auto mask = platform::create_surface(size, size);
    if (!colour || !mask) {
        return nullptr;
    }
    for (int y = 0; y < size; ++y) {
        int y0 = 0, y1 = 0;
        span(y, size, picture.height, y0, y1);
        for (int x = 0; x < size; ++x) {
            int x0 = 0, x1 = 0;
            span(x, size, picture.width, x0, x1);
            Coverage coverage;
            for (int sy = y0; sy < y1; ++sy) {
                const uint16_t* row = picture.row(sy);
                for (int sx = x0; sx < x1; ++sx) {
                    coverage.add(row[sx]);
                }
            }
            colour->row(y)[x] = coverage.colour();
            mask->row(y)[x] = coverage.weight();
        }
    }
    return platform::IconImage::make(std::move(colour), std::move(mask));
}

platform::IconHandle load_icon_file(WStringView path, int size) {
    std::unique_ptr<platform::Surface> picture;
    {
        // The file is closed at the end of this block, before scaling starts.
        File file(path, 0);
        if (!file.is_open()) {
            return 0;
        }
        picture = read_bmp_565(file);
    }
    if (!picture) {
        return 0;
    }
    return platform::IconTable::instance().create(icon_from_picture(*picture, size));
}

}  // namespace foundation

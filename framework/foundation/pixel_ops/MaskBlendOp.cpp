#include "framework/foundation/pixel_ops/MaskBlendOp.h"

#include <cstddef>

#include "framework/foundation/pixel_ops/Rgb565.h"

MaskBlendOp::MaskBlendOp(Picture mask, Picture image)
    : mask_(std::move(mask)),
      image_(std::move(image)),
      mask_width_(mask_.source()->surface().width) {}

uint16_t MaskBlendOp::blend(uint16_t destination, uint16_t source, int weight) {
    if (weight == 0) {
        return destination;
    }
    if (weight == 31) {
        return source;
    }
    const int d_red = destination >> 8 & 0xF8;
    const int s_red = source >> 8 & 0xF8;
    const int d_green = destination >> 3 & 0xFC;
    const int s_green = source >> 3 & 0xFC;
    const int d_blue = destination & 0x1F;
    const int s_blue = source & 0x1F;
    const int red = (((d_red << 5) + (s_red - d_red) * weight) * 8) & 0xF800;
    const int green = (((s_green - d_green) * weight + (d_green << 5)) >> 2) & 0x07C0;
    const int blue = ((s_blue - d_blue) * 8 * weight + (d_blue << 8)) >> 8;
    return static_cast<uint16_t>(red | green | blue | kSolidBit);
}

const uint16_t* MaskBlendOp::mask_row(int y) const {
    const platform::Surface& mask = mask_.source()->surface();
    return y >= 0 && y < mask.height ? mask.row(y) : nullptr;
}

const uint16_t* MaskBlendOp::mask_row_of(const uint16_t* source_row) const {
    const platform::Surface& image = image_.source()->surface();
    if (!image.pixels || image.pitch <= 0) {
        return nullptr;
    }
    const auto base = reinterpret_cast<uintptr_t>(image.pixels);
    const auto row = reinterpret_cast<uintptr_t>(source_row);
    const uintptr_t bytes = static_cast<uintptr_t>(image.pitch) * static_cast<size_t>(image.height);
    if (row < base || row - base >= bytes || (row - base) % image.pitch != 0) {
        return nullptr;
    }
    return mask_row(static_cast<int>((row - base) / image.pitch));
}

void MaskBlendOp::copy_span(uint16_t* first, uint16_t* end, const uint16_t* source, int source_x,
                            int source_y) const {
    const uint16_t* mask = mask_row(source_y);
    const ptrdiff_t count = end - first;
    for (ptrdiff_t i = 0; i < count; ++i) {
        first[i] = blend(first[i], source[i], weight(mask, source_x + static_cast<int>(i)));
    }
}

void MaskBlendOp::copy_span_scaled(uint16_t* first, uint16_t* end, const uint16_t* source_row,
                                   int x, int step, int source_y) const {
    const uint16_t* mask = mask_row(source_y);
    for (; first < end; ++first, x += step) {
        const int column = x >> 10;
        *first = blend(*first, source_row[column], weight(mask, column));
    }
}

void MaskBlendOp::copy_span_shifted(uint16_t* first, const uint16_t* source_row, int start,
                                    int count, int shift) const {
    const uint16_t* mask = mask_row_of(source_row);
    const int stop = start + count;
    for (int i = start; i < stop; ++i, ++first) {
        const int column = i >> shift;
        *first = blend(*first, source_row[column], weight(mask, column));
    }
}

void MaskBlendOp::copy_span_wrapped(uint16_t* first, const uint16_t* source_row, int start,
                                    int count, int shift, int wrap_start, int wrap_end) const {
    const uint16_t* mask = mask_row_of(source_row);
    int i = start;
    for (int n = 0; n < count; ++n, ++first) {
        const int column = i >> shift;
        *first = blend(*first, source_row[column], weight(mask, column));
        if (++i == wrap_end) {
            i = wrap_start;
        }
    }
}

std::unique_ptr<PixelOp> MaskBlendOp::clone() const {
    return std::make_unique<MaskBlendOp>(mask_, image_);
}

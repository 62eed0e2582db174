/*
 * Loads an image node's picture, mask, alpha and flags from the skin, picks the pixel op it is
 * drawn with, and draws it either stretched over the node or, with save_aspect_ratio, centred in
 * proportion. load and the two setters keep op in step with picture and mask: a MaskBlendOp is
 * built for the exact picture it reads rows through, so a picture change rebuilds it. Shrinking
 * renders the picture once into a scratch surface and scales that, and the cache is re-rendered
 * after load, after a picture change, after the node is hidden, or when the picture differs from
 * the one rendered. Magnifying builds a picture whose nine-part points are shifted left by whole
 * doublings.
 */
#include "framework/skin/elements/Image.h"

#include <algorithm>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/MaskBlendOp.h"
#include "framework/skin/file/Properties.h"

namespace skin {

namespace {

// Caps magnification at 2^4, sixteen times the picture's own size.
constexpr int kMaxDoublings = 4;

// One CopyOp shared by every image without an op; being a function-local static, it lives until
// the program ends, so the reference stays good.
const PixelOp& plain_copy() {
    static const CopyOp op;
    return op;
}

// Integer halving puts an odd leftover pixel on the right or bottom: box width 101 and drawn width
// 40 give an offset of 61 / 2 = 30.
Point centred(Point origin, Size box, Size drawn) {
    return origin + Point{(box.width - drawn.width) / 2, (box.height - drawn.height) / 2};
}

// Each shift doubles both coordinates: (3, 5) shifted twice becomes (12, 20).
Point doubled(Point point, int times) {
    return Point{point.x << times, point.y << times};
}

// A mask is read at the picture's own pixel positions, so it only works
// when it is as large as the picture's pixels.
bool mask_fits(const Picture& mask, const Picture& picture) {
    // An empty mask, equal to a default Picture, never fits.
    return !(mask == Picture()) && mask.source()->size() == picture.source()->size();
}

}  // namespace

void Image::load(Properties& properties, SkinRecord record) {
    Node::load(properties, record);
    picture = properties.get_picture(record, Keys::src, Picture());
    mask = properties.get_picture(record, Keys::mask, Picture());
    if (mask_fits(mask, picture)) {
        op = std::make_unique<MaskBlendOp>(mask, picture);
    } else {
        // -1 stands for a missing key; the constant alpha is read only when there is no fitting
        // mask.
        const int alpha = properties.get_int(record, Keys::alpha, -1);
        if (alpha != -1) {
            op = std::make_unique<AlphaOp>(alpha);
        }
    }
    // Any nonzero integer turns these flags on.
    grow = properties.get_int(record, Keys::grow, 0) != 0;
    save_aspect_ratio = properties.get_int(record, Keys::save_aspect_ratio, 0) != 0;
    scratch_valid_ = false;
}

void Image::set_picture(const Picture& new_picture) {
    if (new_picture == picture) {
        return;
    }
    picture = new_picture;
    scratch_valid_ = false;
    // The mask finds its rows through the picture it was made for.
    if (auto* masked = dynamic_cast<MaskBlendOp*>(op.get())) {
        op = std::make_unique<MaskBlendOp>(masked->mask(), picture);
    }
    picture_changed();
}

void Image::set_picture_and_mask(const Picture& new_picture, const Picture& new_mask) {
    picture = new_picture;
    mask = new_mask;
    scratch_valid_ = false;
    // Unlike load, no alpha is read here: a mask that does not fit leaves op null, which draws a
    // plain copy.
    if (mask_fits(mask, picture)) {
        op = std::make_unique<MaskBlendOp>(mask, picture);
    } else {
        op.reset();
    }
    picture_changed();
}

void Image::picture_changed() {
    // With grow the picture's size counts in the layout.
    if (grow) {
        invalidate_layout();
    } else {
        make_dirty();
    }
}

void Image::measure_width(Range& range) {
    Node::measure_width(range);
    if (grow) {
        // With grow, both the minimum and the preferred width are at least the picture's width.
        const int picture_width = picture.size().width;
        range.preferred = std::max(range.preferred, picture_width);
        range.minimum = std::max(range.minimum, picture_width);
    }
}

void Image::measure_height(Range& range) {
    Node::measure_height(range);
    if (!grow) {
        return;
    }
    const Size own = picture.size();
    int needed = own.height;
    // The picture will be shrunk to the node's width, and its height with it.
    if (save_aspect_ratio && own.width > width) {
        // The 64-bit product keeps width * height from overflowing; for example, width 100 and a
        // 400x300 picture give 100 * 300 / 400 = 75.
        needed = static_cast<int>(static_cast<int64_t>(width) * own.height / own.width);
    }
    range.preferred = std::max(range.preferred, needed);
    range.minimum = std::max(range.minimum, needed);
}

void Image::on_visible_changed(bool now_visible) {
    Node::on_visible_changed(now_visible);
    if (!now_visible) {
        // A hidden image gives up its surface, and the next shrink renders it again.
        scratch_.recreate(Size{0, 0});
        scratch_valid_ = false;
    }
}

Size Image::fitted_size(Size picture, Size box) {
    const double pw = picture.width;
    const double ph = picture.height;
    // Compares aspect ratios by cross-multiplying. For a 400x100 picture in a 200x100 box, 100*400
    // > 200*100, so the picture is flatter: it takes the box's width, giving 200x50.
    if (box.height * pw > box.width * ph) {
        return Size{box.width, static_cast<int>(ph * box.width / pw)};
    }
    return Size{static_cast<int>(pw * box.height / ph), box.height};
}

int Image::doublings(Size picture, Size box) {
    int times = 0;
    // For a 10x8 picture in a 50x40 box, one doubling gives 20x16 and two give 40x32; three would
    // give 80x64, which is too wide, so the result is 2.
    while (times < kMaxDoublings && (picture.width << (times + 1)) <= box.width &&
           (picture.height << (times + 1)) <= box.height) {
        ++times;
    }
    return times;
}

void Image::draw_content(const Canvas& canvas, Point origin) {
    const PixelOp& with = op ? *op : plain_copy();
    const Size box{width, height};
    if (!save_aspect_ratio) {
        picture.draw(canvas, origin, box, with);
        return;
    }
    const Size own = picture.size();
    if (own.width <= 0 || own.height <= 0) {
        return;
    }
    // The picture is shrunk if either side is larger than the box, otherwise magnified.
    if (own.width > box.width || own.height > box.height) {
        draw_shrunk(canvas, origin);
    } else {
        draw_magnified(canvas, origin, with);
    }
}

void Image::draw_shrunk(const Canvas& canvas, Point origin) {
    const Size box{width, height};
    const Size drawn = fitted_size(picture.size(), box);
    // The render is reused only while it is marked valid and was made from the current picture.
    if (!scratch_valid_ || !(scratch_picture_ == picture)) {
        scratch_.render_picture(picture);
        scratch_picture_ = picture;
        scratch_valid_ = true;
    }
    // Shrinking has no nine-part meaning: the whole rendered picture is
    // scaled with a plain copy.
    scratch_.stretch_blit(canvas, centred(origin, box, drawn), drawn, plain_copy());
}

void Image::draw_magnified(const Canvas& canvas, Point origin, const PixelOp& with) {
    const Size box{width, height};
    const Size own = picture.size();
    const int times = doublings(own, box);
    const Size drawn{own.width << times, own.height << times};
    // Picture::make may give nothing, and then nothing is drawn; the shift grows by the same
    // number of doublings as the points.
    const std::optional<Picture> large =
        Picture::make(picture.source(), doubled(picture.p0(), times), doubled(picture.p1(), times),
                      doubled(picture.p2(), times), doubled(picture.p3(), times),
                      picture.shift() + times, picture.flag());
    if (large) {
        large->draw(canvas, centred(origin, box, drawn), drawn, with);
    }
}

}  // namespace skin

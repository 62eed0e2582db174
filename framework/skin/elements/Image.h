#pragma once

#include <memory>

#include "framework/foundation/drawing/Picture.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/pixel_ops/PixelOp.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/Node.h"

namespace skin {

// A picture ("image"): stretched over the node by its nine-part rules, or,
// with save_aspect_ratio, kept in proportion and centred (shrunk when it is
// too large, magnified by whole doublings when it fits). A mask of the
// picture's size or a constant alpha says how it meets what lies below.
// The children are never drawn.
class Image : public Node {
public:
    // The skin keys load reads beyond the node's.
    struct Keys {
        static constexpr SkinKey src{u"src", SkinValueType::picture};
        static constexpr SkinKey mask{u"mask", SkinValueType::picture};
        static constexpr SkinKey alpha{u"alpha", SkinValueType::integer};
        static constexpr SkinKey grow{u"grow", SkinValueType::integer};
        static constexpr SkinKey save_aspect_ratio{u"save_aspect_ratio", SkinValueType::integer};
        static constexpr std::array all{src, mask, alpha, grow, save_aspect_ratio};
    };

    void load(Properties& properties, SkinRecord record) override;
    void draw_content(const Canvas& canvas, Point origin) override;
    void measure_width(Range& range) override;
    void measure_height(Range& range) override;
    // A hidden image lets go of its shrinking surface.
    void on_visible_changed(bool now_visible) override;

    // Nothing happens for an equal picture. With grow the layout is
    // invalidated (the picture's size counts), otherwise it is redrawn.
    void set_picture(const Picture& new_picture);
    // Draws new_picture through new_mask by the mask's weights; a mask that is
    // not as large as the picture's pixels (or none) leaves a plain copy.
    // Like set_picture, the layout is invalidated with grow, otherwise the
    // image is redrawn.
    void set_picture_and_mask(const Picture& new_picture, const Picture& new_mask);

    // The size a picture (pw, ph) larger than the box (w, h) is shrunk to:
    // the box's width or height, the other side in proportion.
    static Size fitted_size(Size picture, Size box);
    // How many doublings, at most 4, still leave the picture inside the box.
    static int doublings(Size picture, Size box);

    Picture picture;
    Picture mask;
    // How the picture is drawn; null means a plain copy.
    std::unique_ptr<PixelOp> op;
    // The node is at least as large as the picture.
    bool grow{false};
    bool save_aspect_ratio{false};

private:
    void picture_changed();
    void draw_shrunk(const Canvas& canvas, Point origin);
    void draw_magnified(const Canvas& canvas, Point origin, const PixelOp& with);

    // The picture rendered at its own size, kept for shrinking it.
    RenderSurface scratch_;
    Picture scratch_picture_;
    bool scratch_valid_{false};
};

}  // namespace skin

/*
 * Builds Picture values over shared PictureSources and draws them. Every checked picture goes
 * through make, which refuses the points that PictureSource::points_fit rejects. Default pictures
 * share one static 1 x 1 source, and whole_surface wraps a surface into a picture spanning all of
 * it. Drawing is handed to the source with the stored points, shift and flag.
 */
#include "framework/foundation/drawing/Picture.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/io/File.h"
#include "framework/foundation/pixel_ops/CopyOps.h"

namespace foundation {

namespace {

const SharedPtr<PictureSource>& empty_source() {
    // Made on first use and never freed. Because operator== compares sources, all default pictures
    // are equal.
    static const SharedPtr<PictureSource> source =
        std::make_shared<PictureSource>(WString(), platform::create_surface(1, 1));
    return source;
}

Picture whole_surface(WString name, std::unique_ptr<platform::Surface> surface) {
    if (!surface || surface->width < 1 || surface->height < 1) {
        return Picture();
    }
    const Point corner{surface->width, surface->height};
    auto source = std::make_shared<PictureSource>(std::move(name), std::move(surface));
    // The dereference holds because a surface of at least 1 x 1 gives p1 < p2 on both axes, and
    // shift 0 always fits.
    return *Picture::make(std::move(source), {0, 0}, {0, 0}, corner, corner);
}

}  // namespace

Picture::Picture() : source_(empty_source()) {}

Picture::Picture(SharedPtr<PictureSource> source, Point p0, Point p1, Point p2, Point p3, int shift,
                 bool flag)
    : source_(std::move(source)), p0_(p0), p1_(p1), p2_(p2), p3_(p3), shift_(shift), flag_(flag) {}

std::optional<Picture> Picture::make(SharedPtr<PictureSource> source, Point p0, Point p1, Point p2,
                                     Point p3, int shift, bool flag) {
    if (!source || !PictureSource::points_fit(source->size(), p0, p1, p2, p3, shift)) {
        return std::nullopt;
    }
    return Picture(std::move(source), p0, p1, p2, p3, shift, flag);
}

void Picture::draw(const Canvas& canvas, Point position, Size size, const PixelOp& op) const {
    source_->draw(canvas, position, size, p0_, p1_, p2_, p3_, flag_, shift_, op);
}

bool operator==(const Picture& a, const Picture& b) {
    return a.p0_ == b.p0_ && a.p1_ == b.p1_ && a.p2_ == b.p2_ && a.p3_ == b.p3_ &&
           a.source_ == b.source_ && a.shift_ == b.shift_;
}

Picture make_picture(std::unique_ptr<platform::Surface> surface) {
    return whole_surface(WString(), std::move(surface));
}

Picture load_565(WStringView path) {
    WString file_name(path);
    file_name += u".bmp";
    std::unique_ptr<platform::Surface> surface;
    {
        File file(file_name, 0);
        surface = read_bmp_565(file);
    }
    if (!surface) {
        log_stream() << "load_565 " << WString(path) << " is not 16bit bitmap\n";
        return Picture();
    }
    // The source keeps the path without the added extension as its name.
    return whole_surface(WString(path), std::move(surface));
}

void RenderSurface::render_picture(const Picture& picture) {
    // When the size is unchanged, the surface keeps its old pixels and the copy draws over them.
    recreate(picture.size());
    picture.draw(*this, {0, 0}, picture.size(), CopyOp());
}

}  // namespace foundation

#include "sms/text/RichTextBuilder.h"

#include <memory>
#include <optional>
#include <vector>

#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/richtext/RichText.h"
#include "sms/text/SmileyTable.h"
#include "sms/text/Tokenizer.h"

namespace pellow {

namespace {

constexpr double kFrameSeconds = 0.2;
constexpr double kLastFrameSeconds = 1.0;

// The square of side `side` at frame, of a picture whose frames lie side by
// side; the default picture when the picture has no such square.
Picture frame_of(const Picture& picture, int frame, int side) {
    const Point corner = picture.p0() + Point{frame * side, 0};
    const Point far = corner + Point{side, side};
    const std::optional<Picture> square =
        Picture::make(picture.source(), corner, corner, far, far, picture.shift());
    return square ? *square : Picture();
}

// The smiley's frames as a looping movie, or null when it has no bitmap.
std::unique_ptr<MultiNode> smiley_movie(SmileyTable& table, int entry) {
    const Picture& image = table.image(entry);
    const Picture& mask = table.mask(entry);
    const int side = image.size().height;
    const int frames = side > 0 ? image.size().width / side : 0;
    if (frames == 0) {
        return nullptr;
    }
    auto movie = std::make_unique<MultiNode>();
    // As large as a frame, so that the line it stands in is as high.
    movie->set_design_size(Point{side, side});
    movie->movie = true;
    for (int k = 0; k < frames; ++k) {
        auto picture = std::make_unique<Image>();
        picture->set_picture_and_mask(frame_of(image, k, side), frame_of(mask, k, side));
        picture->set_design_size(Point{side, side});
        picture->anchor_x = LayoutMode::CENTER;
        picture->anchor_y = LayoutMode::CENTER;
        movie->add_frame(std::move(picture), k + 1 < frames ? kFrameSeconds : kLastFrameSeconds);
    }
    return movie;
}

}  // namespace

void build_rich_text(RichText& rich, WStringView text, SmileyTable& table, const Font& font,
                     const Font& link_font, Color colour, Color link_colour,
                     RichTextListener* listener) {
    // Kept between calls: the rows of a list are filled again and again.
    static TokenScratch scratch;
    static std::vector<TextSpan> spans;
    tokenize(text, table, scratch, spans);
    for (const TextSpan& span : spans) {
        const WStringView piece =
            text.substr(static_cast<size_t>(span.start), static_cast<size_t>(span.length));
        switch (span.kind) {
            case TextSpan::link:
                rich.append_text(piece, link_font, link_font, link_colour, listener);
                break;
            case TextSpan::smiley:
                if (auto* kept =
                        dynamic_cast<MultiNode*>(rich.reuse_child_run(span.smiley_index))) {
                    // From its first picture, as a movie made now.
                    kept->set_state(0, 0);
                    kept->elapsed = 0.0;
                } else if (std::unique_ptr<MultiNode> movie =
                               smiley_movie(table, span.smiley_index)) {
                    rich.add_child_run(std::move(movie), span.smiley_index);
                }
                break;
            default:
                rich.append_text(piece, font, font, colour, nullptr);
                break;
        }
    }
}

}  // namespace pellow

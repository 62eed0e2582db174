/*
 * Frames a contact's photo. frame_contact_photo loads the stored bytes into the shared room,
 * decodes them into framed's pixels at the placeholder's size, and blends the placeholder over
 * them. framed_contact_photo does the same once, with a room and a surface of its own.
 */
#include "shell/contacts/ContactPhoto.h"

#include <memory>
#include <span>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/pim/ContactsSession.h"
#include "framework/foundation/pixel_ops/AlphaBlendOp.h"

namespace panemo {

bool size_framed_photo(FramedPhoto& framed, Size size) {
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    // A surface of the right size is kept, so framing photo after photo allocates nothing.
    if (framed.pixels && framed.pixels->width == size.width &&
        framed.pixels->height == size.height) {
        return true;
    }
    std::unique_ptr<platform::Surface> surface = platform::create_surface(size.width, size.height);
    if (!surface) {
        return false;
    }
    // The raw pointer is taken before the surface moves into the picture.
    framed.pixels = surface.get();
    framed.picture = make_picture(std::move(surface));
    return true;
}

std::optional<Picture> framed_contact_photo(ContactsSession& session, uint32_t contact_id,
                                            const Picture& placeholder, uint16_t ground) {
    ContactPhotoRoom room;
    FramedPhoto framed;
    if (!frame_contact_photo(session, contact_id, placeholder, ground, room, framed)) {
        return std::nullopt;
    }
    return framed.picture;
}

bool frame_contact_photo(ContactsSession& session, uint32_t contact_id, const Picture& placeholder,
                         uint16_t ground, ContactPhotoRoom& room, FramedPhoto& framed) {
    const Size size = placeholder.size();
    // An empty box frames nothing (decoding would refuse it).
    if (size.width <= 0 || size.height <= 0 || !session.load_photo(contact_id, room.bytes)) {
        return false;
    }
    const bool decoded =
        size_framed_photo(framed, size) &&
        decode_photo(std::span<const uint8_t>(room.bytes), *framed.pixels, ground, room.decoding);
    // The room is trimmed whether or not decoding worked.
    trim_kept_photo_room(room.bytes);
    if (!decoded) {
        return false;
    }
    const Canvas canvas(framed.pixels);
    // Drawn after decoding, so the placeholder lies over the photo.
    placeholder.draw(canvas, {0, 0}, size, AlphaBlendOp());
    return true;
}

}  // namespace panemo

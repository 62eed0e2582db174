#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/foundation/drawing/Photo.h"
#include "framework/foundation/drawing/Picture.h"
#include "framework/platform/display/Surface.h"
#include "shell/PanemoNamespace.h"

namespace foundation {
class ContactsSession;
}

namespace panemo {

// What framing one contact's photo after another keeps between them, so that
// only a photo larger than any before makes it grow: the stored bytes and the
// decoder's room. Only one photo is framed at a time, so a list keeps one for
// all its rows.
struct ContactPhotoRoom {
    std::vector<uint8_t> bytes;
    PhotoRoom decoding;
};

// A framed photo that a list row keeps: the picture and its pixels at the
// placeholder's size, which every photo the row shows is framed into again.
struct FramedPhoto {
    Picture picture;
    // The picture's surface, owned by its source.
    platform::Surface* pixels{nullptr};
};

// Gives framed a picture and pixels of that size unless it has them. False
// for an empty size or when memory runs out.
bool size_framed_photo(FramedPhoto& framed, Size size);

// A contact's photo as the shell shows it: decoded to the placeholder's size
// on a ground colour, with the placeholder laid over it as a stencil (its
// key colour cuts the photo out, its solid pixels keep the photo, the rest
// of it is drawn over). None when the contact has no photo or it cannot be
// decoded.
std::optional<Picture> framed_contact_photo(ContactsSession& session, uint32_t contact_id,
                                            const Picture& placeholder, uint16_t ground);
// The same into framed (sized first if it is not yet), reading and decoding
// in room: false where the other form gives none, framed's pixels then
// undefined (the caller shows the placeholder). framed's picture stays the same value from photo to
// photo, so whoever shows it is told that its pixels changed.
bool frame_contact_photo(ContactsSession& session, uint32_t contact_id, const Picture& placeholder,
                         uint16_t ground, ContactPhotoRoom& room, FramedPhoto& framed);

}  // namespace panemo

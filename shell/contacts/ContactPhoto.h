#pragma once

#include <cstdint>
#include <optional>

#include "framework/foundation/drawing/Picture.h"
#include "framework/foundation/io/ByteBuffer.h"
#include "shell/PanemoNamespace.h"

namespace foundation {
class ContactsSession;
}

namespace panemo {

// A contact's photo as the shell shows it: decoded to the placeholder's size
// on a ground colour, with the placeholder laid over it as a stencil (its
// key colour cuts the photo out, its solid pixels keep the photo, the rest
// of it is drawn over). None when the contact has no photo or it cannot be
// decoded.
std::optional<Picture> framed_contact_photo(ContactsSession& session, uint32_t contact_id,
                                            const Picture& placeholder, uint16_t ground);
// The same, reading the stored photo into bytes: a list row keeps them, so
// that binding it to a contact without a photo makes no buffer.
std::optional<Picture> framed_contact_photo(ContactsSession& session, uint32_t contact_id,
                                            const Picture& placeholder, uint16_t ground,
                                            ByteBuffer& bytes);

}  // namespace panemo

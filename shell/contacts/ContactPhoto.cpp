#include "shell/contacts/ContactPhoto.h"

#include <memory>

#include "framework/foundation/drawing/Photo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/pim/ContactsSession.h"
#include "framework/foundation/pixel_ops/AlphaBlendOp.h"

namespace panemo {

std::optional<Picture> framed_contact_photo(ContactsSession& session, uint32_t contact_id,
                                            const Picture& placeholder, uint16_t ground) {
    ByteBuffer bytes;
    return framed_contact_photo(session, contact_id, placeholder, ground, bytes);
}

std::optional<Picture> framed_contact_photo(ContactsSession& session, uint32_t contact_id,
                                            const Picture& placeholder, uint16_t ground,
                                            ByteBuffer& bytes) {
    const Size size = placeholder.size();
    if (!session.load_photo(contact_id, bytes)) {
        return std::nullopt;
    }
    std::unique_ptr<platform::Surface> photo = decode_photo(bytes, size, ground);
    if (!photo) {
        return std::nullopt;
    }
    const Canvas canvas(photo.get());
    placeholder.draw(canvas, {0, 0}, size, AlphaBlendOp());
    return make_picture(std::move(photo));
}

}  // namespace panemo

#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/foundation/core/Document.h"
#include "framework/foundation/drawing/Picture.h"
#include "shell/PanemoNamespace.h"
#include "shell/icons/Icon.h"
#include "shell/store/ShellEvent.h"
#include "shell/store/ShellItem.h"

namespace foundation {
class ContactsSession;
}
namespace skin {
class Properties;
}

namespace panemo {

// A contact of the phone: its photo cut to the skin's picture (which acts
// as a stencil), or the skin's "unknown" picture when it has none, and its
// name. Reloaded on its next drawing after the phone changed it; a tap opens
// the contact screen.
class ContactIcon : public Icon, public DocumentListener<ShellEvent> {
public:
    ContactIcon(Properties& properties, const ShellItem& item);
    ~ContactIcon() override;

    void draw_content(const Canvas& canvas, Point origin) override;
    void on_click(Button* button, const ClickEvent& event) override;
    void on_document_refresh(const ShellEvent& event) override;

private:
    void reload();
    // The photo under the stencil; none without a photo.
    std::optional<Picture> framed_photo();
    // Shows the broken picture (`bad`) or "unknown" in place of `image`.
    void show_instead_of_image(bool bad);

    ShellItem item_;
    uint32_t contact_id_;
    Image* unknown_{nullptr};
    Picture stencil_;
    Picture unknown_picture_;
    std::unique_ptr<ContactsSession> contacts_;
};

}  // namespace panemo

#pragma once

#include "framework/foundation/core/Document.h"
#include "shell/PanemoNamespace.h"
#include "shell/icons/Icon.h"
#include "shell/store/ShellEvent.h"
#include "shell/store/ShellItem.h"

namespace skin {
class Properties;
}

namespace panemo {

// "pmsnlauncher": the instant messenger, with its count of unread messages
// kept current. Its record keeps the path it starts, so that the icon read
// back from the page file still starts it.
class MSNIcon : public Icon, public DocumentListener<ShellEvent> {
public:
    MSNIcon(Properties& properties, const ShellItem& item);

    void on_click(Button* button, const ClickEvent& event) override;
    void on_document_refresh(const ShellEvent& event) override;

private:
    ShellItem item_;
};

}  // namespace panemo

#pragma once

#include "framework/foundation/core/Document.h"
#include "shell/PanemoNamespace.h"
#include "shell/icons/links/HandleIcon.h"
#include "shell/store/ShellEvent.h"
#include "shell/store/ShellItem.h"

namespace panemo {

// A link to a program or document ("link", or a program kind such as "calc"
// with its own picture in the skin): shows the file's icon and title and
// starts it when tapped. A link to Pellow shows the count of unread text
// messages and keeps it current.
class LinkIcon : public HandleIcon, public DocumentListener<ShellEvent> {
public:
    LinkIcon(Properties& properties, const ShellItem& item);

    void on_document_refresh(const ShellEvent& event) override;

private:
    void find_handle() override;

    bool unread_badge_{false};
};

}  // namespace panemo

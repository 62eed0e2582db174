#pragma once

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

// Told when a link of a rich text is clicked: pressed and released inside one
// of the link's pieces. The owner implements it and keeps it alive as long as
// the rich text may call it.
class RichTextListener {
public:
    virtual ~RichTextListener() = default;
    // text is the whole text of the link, not only the piece that was hit.
    virtual void on_link_clicked(const WString& text) = 0;
};

}  // namespace skin

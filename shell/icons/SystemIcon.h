#pragma once

#include <memory>

#include "framework/foundation/core/Point.h"
#include "framework/platform/icons/IconTable.h"
#include "framework/skin/tree/Node.h"
#include "shell/PanemoNamespace.h"

namespace foundation {
class RenderSurface;
}

namespace panemo {

// The element kind "icon": draws a system icon handle (the file icon of a
// program or document) over what lies below it. The handle is not owned.
class SystemIcon : public Node {
public:
    SystemIcon();
    ~SystemIcon() override;

    void set_hicon(platform::IconHandle handle, bool size_from_design);
    bool has_icon() const { return hicon_ != 0; }
    platform::IconHandle hicon() const { return hicon_; }

    void draw_content(const Canvas& canvas, Point origin) override;

private:
    platform::IconHandle hicon_{0};
    Point icon_size_{32, 32};
    std::unique_ptr<RenderSurface> surface_;
};

}  // namespace panemo

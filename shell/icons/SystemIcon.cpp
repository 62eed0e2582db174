// Stand-in: the system icon's behaviour is being written.
#include "shell/icons/SystemIcon.h"

#include "framework/foundation/drawing/RenderSurface.h"

SystemIcon::SystemIcon() = default;
SystemIcon::~SystemIcon() = default;

void SystemIcon::set_hicon(platform::IconHandle handle, bool) {
    hicon_ = handle;
}

void SystemIcon::draw_content(const Canvas&, Point) {}

#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/StatusIcon.h"

namespace panemo {

struct ShellItem;

// "memory": the used physical memory in whole per cent; a click opens the
// memory applet.
class MemoryIcon : public StatusIcon {
public:
    MemoryIcon(Properties& properties, const ShellItem& item);

    void refresh() override;

protected:
    void click() override;

private:
    Text* phys_{nullptr};
};

}  // namespace panemo

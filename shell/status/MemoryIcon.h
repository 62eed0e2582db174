#pragma once

#include "shell/status/StatusIcon.h"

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

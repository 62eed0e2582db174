// Stand-in: the icon kinds are being written.
#include "shell/icons/IconFactory.h"

#include "shell/icons/Icon.h"

std::unique_ptr<Icon> create_icon(WStringView, Properties&, const ShellItem&) {
    return nullptr;
}

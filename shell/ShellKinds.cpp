#include "shell/ShellKinds.h"

namespace {

// No keys yet: the keys of each kind come with its element.
const KindSchema kKinds[] = {
    {u"icon_page", {}},
    {u"icon", {}},
};

}  // namespace

std::span<const KindSchema> shell_kinds() {
    return kKinds;
}

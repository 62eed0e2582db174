/*
 * Hands out the shell's element kind schemas as one static list.
 */
#include "shell/ShellKinds.h"

namespace panemo {

namespace {

const KindSchema kKinds[] = {shell_kind::icon_page, shell_kind::icon};

}  // namespace

std::span<const KindSchema> shell_kinds() {
    return kKinds;
}

}  // namespace panemo

/*
 * Pairs each shell kind schema with the factory that makes its element: the icon page as
 * MultiIcon, the icon as SystemIcon.
 */
#include "shell/app/ShellElementKinds.h"

#include "shell/ShellKinds.h"
#include "shell/icons/SystemIcon.h"
#include "shell/pages/MultiIcon.h"

namespace panemo {

namespace {

const ElementKind kKinds[] = {
    {shell_kind::icon_page, make_element<MultiIcon>},
    {shell_kind::icon, make_element<SystemIcon>},
};

}  // namespace

std::span<const ElementKind> shell_element_kinds() {
    return kKinds;
}

}  // namespace panemo

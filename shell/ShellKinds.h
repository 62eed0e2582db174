#pragma once

#include <span>

#include "framework/skin/tree/ElementKind.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// Panemo's (the home screen's) own element kinds as the skin compiler knows
// them: "icon_page" (the icon pages) and "icon" (a system icon). Neither
// reads keys beyond those every node reads. The program registers the same
// schemas with their elements (shell_element_kinds, in the shell library),
// which this list must not depend on.
namespace shell_kind {

inline constexpr KindSchema icon_page{u"icon_page", {}};
inline constexpr KindSchema icon{u"icon", {}};

}  // namespace shell_kind

std::span<const KindSchema> shell_kinds();

}  // namespace panemo

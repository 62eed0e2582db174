#pragma once

#include <span>

#include "framework/skin/tree/ElementKind.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// Panemo's own element kinds with their elements, for the program start:
// the schemas the skin compiler reads (shell_kinds) and how to make each.
std::span<const ElementKind> shell_element_kinds();

}  // namespace panemo

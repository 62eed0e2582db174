#pragma once

#include <span>

#include "framework/skin/tree/ElementKind.h"

// Panemo's (the home screen's) own element kinds: "icon_page" and "icon".
// Their elements are not built yet, so they are schemas only: the skin
// compiler accepts them in a node's "type", and no program registers them.
// The home screen's elements join them here, each as an ElementKind with its
// create function, when they are built; Panemo then hands them to its
// program start as its own kinds.
std::span<const KindSchema> shell_kinds();

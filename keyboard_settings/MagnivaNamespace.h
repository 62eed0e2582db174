#pragma once

#include "framework/skin/SkinNamespace.h"

// Magniva is built on the toolkit and the foundation below it: inside its
// namespace their names are used unqualified, as its own. Each program has a
// namespace of its own, so that two programs' classes of the same name (each
// has a FormMain) never meet.
namespace magniva {
using namespace skin;
}  // namespace magniva

#pragma once

#include <span>

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/ElementKind.h"

namespace skin {

// The toolkit's element kinds, in the order they are registered, each with
// its schema: the one table of the kinds the toolkit offers, which the skin
// compiler reads as well.
std::span<const ElementKind> builtin_kinds();

// Registers the toolkit's element kinds with the factory for as long as it
// lives. Each program makes one right after its Application (the
// application object sits below the toolkit, so the toolkit registers its
// own kinds).
class BuiltinKinds : public KindRegistration {
public:
    BuiltinKinds() : KindRegistration(builtin_kinds()) {}
};

}  // namespace skin

#pragma once

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

// Skin errors a screen cannot do without. Thrown by value and not caught by
// the toolkit: they reach whoever constructs the screen or loads the tree.
namespace kelmon {

// No node of that id below the root whose id is `where`.
struct NodeNotFound {
    WString where;
    WString name;
};

// The skin has no top-level section of that name.
struct NodeNotFoundInSkin {
    WString name;
};

// No factory is registered under that kind name.
struct NodeNotRegistered {
    WString name;
};

// A factory is already registered under that kind name.
struct NodeAlreadyRegistered {
    WString name;
};

}  // namespace kelmon

}  // namespace skin

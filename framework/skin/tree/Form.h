#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/file/SkinListener.h"
#include "framework/skin/tree/Element.h"

namespace skin {

// A screen: the root element of a tree loaded from the skin section of its
// own name, rebuilt in reload_skin when the skin is replaced. The listener
// part unregisters from the skin before the element part is destroyed.
class Form : public Element, public SkinListener {
public:
    explicit Form(Properties& properties) : SkinListener(properties) {}
};

}  // namespace skin

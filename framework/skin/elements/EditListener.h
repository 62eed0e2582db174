#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/NodeListener.h"

namespace skin {

class Edit;

// Told of every change of an edit's text, typed or set. It is also a node
// listener, so an owner that follows an edit can take its placements through
// the same object.
class EditListener : public virtual NodeListener {
public:
    virtual void on_change(Edit* edit) = 0;
    ~EditListener() override = default;
};

}  // namespace skin

#pragma once

#include "framework/skin/SkinNamespace.h"

namespace skin {

class Node;

// Told of every placement of a node; owners implement it as a sub-object
// when they size things of their own after a node.
class NodeListener {
public:
    virtual void on_layout_x(Node* /*node*/, int /*width*/) {}
    virtual void on_layout_y(Node* /*node*/, int /*height*/) {}
    virtual ~NodeListener() = default;
};

}  // namespace skin

#pragma once

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/tree/Node.h"

namespace skin {

class Button;
class ButtonListener;
class MultiNode;
class MultiNodeListener;
class NodeListener;

// Binds a Button or a MultiNode below root to its owner: out = the node
// with that id, its button or multinode listener = listener, and its node
// listener = the listener's NodeListener part (null for a null listener).
// False, with out untouched, when there is no such node or it is of the
// other kind.
bool bind_child(Node*& out, Node& root, const WString& id, ButtonListener* listener);
bool bind_child(Node*& out, Node& root, const WString& id, MultiNodeListener* listener);
bool bind_child(Button*& out, Node& root, const WString& id, ButtonListener* listener);
bool bind_child(MultiNode*& out, Node& root, const WString& id, MultiNodeListener* listener);

// The Button form of bind_child that throws kelmon::NodeNotFound{root's id,
// id} when there is no such button (out is then null).
void bind_button_or_throw(Button*& out, Node& root, const WString& id, ButtonListener* listener);

// Binds a named node of a loaded tree to its owner: out = the node below
// root with that id, and the node's listener = listener (which may be null).
// Throws kelmon::NodeNotFound{root's id, id} when there is none.
void bind_child_or_throw(Node*& out, Node& root, const WString& id, NodeListener* listener);

// The node below root with that id when it is a Kind; false (out untouched)
// when there is none or it is of another kind.
template <typename Kind>
bool find_child_as(Kind*& out, const Node& root, const WString& id) {
    Kind* found = dynamic_cast<Kind*>(root.find_child(id));
    if (!found) {
        return false;
    }
    out = found;
    return true;
}

// The typed form of bind_child_or_throw; a node of another kind counts as
// missing.
template <typename Kind>
void bind_child_or_throw(Kind*& out, Node& root, const WString& id, NodeListener* listener) {
    if (!find_child_as(out, root, id)) {
        throw_node_not_found(root.id, id);
    }
    out->listener = listener;
}

}  // namespace skin

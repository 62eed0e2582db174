/*
 * Finds named nodes below a root and wires them to their owners. The Button and MultiNode forms
 * check the node's type with dynamic_cast and set both the typed and the generic listener.
 * bind_child_or_throw accepts a node of any kind and sets only its node listener.
 */
#include "framework/skin/tree/Binding.h"

#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/MultiNodeListener.h"

namespace skin {

namespace {

void attach(Button& button, ButtonListener* listener) {
    button.button_listener = listener;
    button.listener = listener;
}

void attach(MultiNode& multinode, MultiNodeListener* listener) {
    multinode.multinode_listener = listener;
    multinode.listener = listener;
}

template <typename Kind, typename Out, typename Listener>
bool bind_kind(Out*& out, Node& root, const WString& id, Listener* listener) {
    // Null both when no node has that id and when the node is of another kind, so both cases
    // return the same false.
    Kind* found = dynamic_cast<Kind*>(root.find_child(id));
    if (!found) {
        return false;
    }
    attach(*found, listener);
    out = found;
    return true;
}

}  // namespace

bool bind_child(Node*& out, Node& root, const WString& id, ButtonListener* listener) {
    return bind_kind<Button>(out, root, id, listener);
}

bool bind_child(Node*& out, Node& root, const WString& id, MultiNodeListener* listener) {
    return bind_kind<MultiNode>(out, root, id, listener);
}

bool bind_child(Button*& out, Node& root, const WString& id, ButtonListener* listener) {
    return bind_kind<Button>(out, root, id, listener);
}

bool bind_child(MultiNode*& out, Node& root, const WString& id, MultiNodeListener* listener) {
    return bind_kind<MultiNode>(out, root, id, listener);
}

void bind_button_or_throw(Button*& out, Node& root, const WString& id, ButtonListener* listener) {
    // Cleared first, so on a throw the caller sees null rather than an earlier binding.
    out = nullptr;
    if (!bind_child(out, root, id, listener)) {
        throw_node_not_found(root.id, id);
    }
}

void bind_child_or_throw(Node*& out, Node& root, const WString& id, NodeListener* listener) {
    Node* found = root.find_child(id);
    if (!found) {
        throw_node_not_found(root.id, id);
    }
    found->listener = listener;
    out = found;
}

}  // namespace skin

/*
 * Finds the child of root named id, sets its listener, stores it in out, and throws when root has
 * no such child.
 */
#include "framework/skin/Binding.h"

void bind_child_or_throw(Node*& out, Node& root, const WString& id, NodeListener* listener) {
    Node* found = root.find_child(id);
    if (!found) {
        throw_node_not_found(root.id, id);
    }
    found->listener = listener;
    out = found;
}

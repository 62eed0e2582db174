/*
 * Keeps one process-wide map from kind name to maker function. The map is a function-local static
 * inside table(), so it is built on first use whichever call comes first. register_type refuses a
 * name already present, unregister_type drops one, and create calls the stored maker.
 */
#include "framework/skin/tree/NodeFactory.h"

#include <map>

#include "framework/skin/tree/KelmonExceptions.h"
#include "framework/skin/tree/Node.h"

namespace skin {

namespace {

std::map<WString, NodeFactory::Create>& table() {
    static std::map<WString, NodeFactory::Create> kinds;
    return kinds;
}

}  // namespace

void NodeFactory::register_type(const WString& name, Create factory) {
    // try_emplace leaves both the table and the factory untouched when the name is taken, so a
    // refused registration changes nothing.
    if (!table().try_emplace(name, std::move(factory)).second) {
        throw kelmon::NodeAlreadyRegistered{name};
    }
}

void NodeFactory::unregister_type(const WString& name) {
    table().erase(name);
}

std::unique_ptr<Node> NodeFactory::create(const WString& name) {
    auto found = table().find(name);
    if (found == table().end()) {
        throw kelmon::NodeNotRegistered{name};
    }
    return found->second();
}

}  // namespace skin

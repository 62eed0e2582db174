#pragma once

#include <functional>
#include <memory>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

class Node;

// The process-wide table from a kind name ("text", "button", ...) to the
// function that makes an empty node of that kind. Names are exact and
// case-sensitive. Filled at start-up on the window thread.
class NodeFactory {
public:
    using Create = std::function<std::unique_ptr<Node>()>;

    // Throws kelmon::NodeAlreadyRegistered when the name exists; the table
    // is then unchanged.
    static void register_type(const WString& name, Create factory);
    // Nothing happens for a name that is not registered.
    static void unregister_type(const WString& name);
    // Throws kelmon::NodeNotRegistered for an unknown (or empty) name.
    static std::unique_ptr<Node> create(const WString& name);
};

}  // namespace skin

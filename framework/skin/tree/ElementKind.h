#pragma once

#include <memory>
#include <span>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/SkinKey.h"

namespace skin {

class Node;

// What a skin may write for one kind: the name a node's "type" gives, and
// the keys the kind's load reads beyond those every node reads
// (Node::Keys::all), on its own record or, for per-child keys such as a
// table's "table_ratio", on its children's records. The skin compiler
// builds its schema from these; a kind whose element is not built yet is a
// schema only, which the compiler knows and no program registers.
struct KindSchema {
    WStringView name;
    std::span<const SkinKey> keys;
};

// One element kind: its schema, and how to make an empty node of the kind.
struct ElementKind : KindSchema {
    std::unique_ptr<Node> (*create)();
};

// The create function of a kind's class:
// {{u"text", Text::Keys::all}, make_element<Text>}.
template <typename Kind>
std::unique_ptr<Node> make_element() {
    return std::make_unique<Kind>();
}

// Registers kinds with the node factory for as long as it lives, and
// unregisters them in reverse order when it goes. A name taken already
// throws kelmon::NodeAlreadyRegistered and leaves the factory as it was.
class KindRegistration {
public:
    explicit KindRegistration(std::span<const ElementKind> kinds);
    ~KindRegistration();
    KindRegistration(const KindRegistration&) = delete;
    KindRegistration& operator=(const KindRegistration&) = delete;

private:
    std::span<const ElementKind> kinds_;
};

}  // namespace skin

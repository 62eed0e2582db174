#pragma once

#include <memory>
#include <span>

class Node;

// One element kind as a skin names it in a node's "type": the name, and how
// to make an empty node of the kind.
struct ElementKind {
    const char16_t* name;
    std::unique_ptr<Node> (*create)();
};

// The create function of a kind's class: {u"text", make_element<Text>}.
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

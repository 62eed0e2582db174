/*
 * Registers a span of kinds with NodeFactory all or nothing, and unregisters them in reverse when
 * destroyed; only the view is kept, so the table must outlive the registration.
 */
#include "framework/skin/tree/ElementKind.h"

#include "framework/skin/tree/Node.h"
#include "framework/skin/tree/NodeFactory.h"

namespace skin {

KindRegistration::KindRegistration(std::span<const ElementKind> kinds) : kinds_(kinds) {
    size_t done = 0;
    try {
        for (; done < kinds_.size(); ++done) {
            NodeFactory::register_type(WString(kinds_[done].name), kinds_[done].create);
        }
    } catch (...) {
        // Only the first done names were registered; they are undone newest first before the error
        // is rethrown.
        while (done > 0) {
            NodeFactory::unregister_type(WString(kinds_[--done].name));
        }
        throw;
    }
}

KindRegistration::~KindRegistration() {
    for (auto kind = kinds_.rbegin(); kind != kinds_.rend(); ++kind) {
        NodeFactory::unregister_type(WString(kind->name));
    }
}

}  // namespace skin

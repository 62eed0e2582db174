#pragma once

namespace platform {
class RegistryStore;
}

namespace foundation {

// While one lives, the registry reads share one read transaction: they see
// one snapshot and take the file's locks once, as the dozen reads of a
// status tick should. Scopes nest; a write in between ends the shared
// transaction early (the reads after it take their own).
class RegistryReadScope {
public:
    RegistryReadScope();
    ~RegistryReadScope();
    RegistryReadScope(const RegistryReadScope&) = delete;
    RegistryReadScope& operator=(const RegistryReadScope&) = delete;

private:
    platform::RegistryStore* store_;
};

}  // namespace foundation

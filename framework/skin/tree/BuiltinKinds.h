#pragma once

// Registers the toolkit's element kinds with the factory for as long as it
// lives, and unregisters them in reverse order when it goes. Each program
// makes one right after its Application (the application object sits below
// the toolkit, so the toolkit registers its own kinds).
class BuiltinKinds {
public:
    BuiltinKinds();
    ~BuiltinKinds();
    BuiltinKinds(const BuiltinKinds&) = delete;
    BuiltinKinds& operator=(const BuiltinKinds&) = delete;
};

#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/platform/text/WString.h"

namespace foundation {

// A system library by its file name ("phone.dll"). Code is never loaded from
// the device: the phone's libraries are built into the platform layer, which
// registers each with the functions it offers. A library the platform does
// not provide is "not loaded", as on a phone without it.
class Library {
public:
    using Function = void (*)();
    struct Export {
        std::string name;
        Function function;
    };

    // Expands the path macros; only the file name counts, without regard to case.
    explicit Library(WStringView path);

    bool is_loaded() const { return exports_ != nullptr; }
    // The function of that name, or null.
    Function function(std::string_view name) const;

    // Makes a built-in library available under a file name.
    static void provide(WStringView file_name, std::vector<Export> exports);

private:
    const std::vector<Export>* exports_{nullptr};
};

}  // namespace foundation

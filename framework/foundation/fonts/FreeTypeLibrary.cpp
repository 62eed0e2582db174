#include "framework/foundation/fonts/FreeTypeLibrary.h"

FT_Library freetype_library() {
    // Never released: cached fonts live as long as the process, and their
    // faces must not outlive the library.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

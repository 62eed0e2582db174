#include "framework/foundation/fonts/FreeTypeLibrary.h"

namespace foundation {

FT_Library freetype_library() {
    // Never released: a face must not outlive the library, and fonts held in
    // statics may be released during exit.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

}  // namespace foundation

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/foundation/fonts/FontDesc.h"

namespace foundation {

class FallbackList;
class FontRep;

// The fonts one font borrows the characters it lacks from: fontconfig's
// fallback faces for its description, each opened at the same size and
// style the first time a character needs it, and the choice made for every
// character met. The choices are bounded like the glyph cache: beyond
// kMaxChoices they are forgotten and made again when met.
class FallbackFaces {
public:
    static constexpr size_t kMaxChoices = 4096;

    explicit FallbackFaces(const FontDesc& desc);
    ~FallbackFaces();
    FallbackFaces(const FallbackFaces&) = delete;
    FallbackFaces& operator=(const FallbackFaces&) = delete;

    // Null when no installed face has the character.
    FontRep* font_for(char32_t code_point);

private:
    FontDesc desc_;
    std::unique_ptr<FallbackList> list_;
    // One per face of the list, opened when first chosen.
    std::vector<std::unique_ptr<FontRep>> fonts_;
    // The face of the list chosen for each character met, -1 for none.
    std::unordered_map<char32_t, int16_t> chosen_;
};

}  // namespace foundation

#pragma once

#include <vector>

#include "framework/foundation/fonts/FaceResolver.h"
#include "framework/foundation/fonts/FontDesc.h"

// Fontconfig's font set, declared as fontconfig does.
struct _FcFontSet;

namespace foundation {

// The installed faces that stand in for a face's missing characters, in
// fontconfig's order of preference for that face (its family, weight and
// slant), each with the characters it covers. Faces that add nothing to
// those before them are left out. Made once per font; asking it which face
// has a character reads only what it holds.
class FallbackList {
public:
    explicit FallbackList(const FontDesc& desc);
    ~FallbackList();
    FallbackList(const FallbackList&) = delete;
    FallbackList& operator=(const FallbackList&) = delete;

    // The first face of the list that has the character, or -1.
    int find(char32_t code_point) const;
    const FaceSource& source(int index) const { return sources_[static_cast<size_t>(index)]; }
    int size() const { return static_cast<int>(sources_.size()); }

private:
    _FcFontSet* set_{nullptr};
    std::vector<FaceSource> sources_;
    // Fontconfig's character sets, owned by set_, one per source.
    std::vector<const void*> charsets_;
};

}  // namespace foundation

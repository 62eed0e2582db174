#include "framework/foundation/fonts/FallbackFaces.h"

#include "framework/foundation/fonts/FallbackList.h"
#include "framework/foundation/fonts/FontRep.h"

namespace foundation {

FallbackFaces::FallbackFaces(const FontDesc& desc) : desc_(desc) {}

FallbackFaces::~FallbackFaces() = default;

FontRep* FallbackFaces::font_for(char32_t code_point) {
    auto found = chosen_.find(code_point);
    if (found == chosen_.end()) {
        if (!list_) {
            list_ = std::make_unique<FallbackList>(desc_);
            fonts_.resize(static_cast<size_t>(list_->size()));
        }
        if (chosen_.size() >= kMaxChoices) {
            chosen_.clear();
        }
        const int index = list_->find(code_point);
        found = chosen_.emplace(code_point, static_cast<int16_t>(index)).first;
    }
    const int index = found->second;
    if (index < 0) {
        return nullptr;
    }
    std::unique_ptr<FontRep>& font = fonts_[static_cast<size_t>(index)];
    if (!font) {
        // Underline is drawn once for the whole line by the font itself.
        FontDesc desc = desc_;
        desc.underline = false;
        font = std::make_unique<FontRep>(desc, list_->source(index));
    }
    // A face that cannot be opened has nothing to give.
    return font->has_face() ? font.get() : nullptr;
}

}  // namespace foundation

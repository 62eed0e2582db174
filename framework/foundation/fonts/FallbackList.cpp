/*
 * Builds, once per description, fontconfig's sorted list of faces for the family, weight and
 * slant, keeping each face's file and character set side by side. find then reads only those
 * stored sets, in order. The font set owns the character sets, so it is kept until the destructor.
 */
#include "framework/foundation/fonts/FallbackList.h"

#include <fontconfig/fontconfig.h>

#include <utility>

#include "framework/platform/text/Unicode.h"

namespace foundation {

namespace {

FcPattern* fallback_pattern(const FontDesc& desc) {
    FcPattern* pattern = FcPatternCreate();
    const std::string family = platform::utf16_to_utf8(desc.face);
    // With an empty face no family is added, and fontconfig's substitutions supply the default
    // one.
    if (!family.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, desc.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, desc.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    return pattern;
}

}  // namespace

FallbackList::FallbackList(const FontDesc& desc) {
    FcConfig* config = fontconfig_config();
    if (!config) {
        return;
    }
    FcPattern* pattern = fallback_pattern(desc);
    // The substitutions must run before sorting so that defaults and configured aliases take part
    // in the order.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // With trim true, fontconfig drops fonts whose characters are all covered by those sorted
    // before them.
    set_ = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!set_) {
        return;
    }
    for (int i = 0; i < set_->nfont; ++i) {
        const FcPattern* font = set_->fonts[i];
        FaceSource source;
        FcCharSet* charset = nullptr;
        // A font with no character set or no file is skipped for both vectors, keeping sources_
        // and charsets_ at the same indices.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch ||
            !face_source_of(font, desc.bold, desc.italic, source)) {
            continue;
        }
        sources_.push_back(std::move(source));
        charsets_.push_back(charset);
    }
}

FallbackList::~FallbackList() {
    if (set_) {
        FcFontSetDestroy(set_);
    }
}

int FallbackList::find(char32_t code_point) const {
    // The first match wins, so a face fontconfig prefers is chosen over a later one that also has
    // the character.
    for (size_t i = 0; i < charsets_.size(); ++i) {
        const auto* charset = static_cast<const FcCharSet*>(charsets_[i]);
        if (FcCharSetHasChar(charset, code_point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace foundation

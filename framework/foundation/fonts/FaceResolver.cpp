#include "framework/foundation/fonts/FaceResolver.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>

#include "framework/platform/text/Unicode.h"

namespace foundation {

namespace {

constexpr size_t kMaxFaceLength = 31;
constexpr const char* kTahoma = "/usr/share/wine/fonts/tahoma.ttf";
constexpr const char* kTahomaBold = "/usr/share/wine/fonts/tahomabd.ttf";
constexpr const char* kFallbackFamily = "DejaVu Sans";
constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool readable(const char* path) {
    return access(path, R_OK) == 0;
}

// Fontconfig's configuration, loaded once and released when the process
// ends. Fontconfig stores many of its pointers as offsets, which a leak
// checker cannot follow, so a configuration merely kept looks leaked.
class FontconfigHolder {
public:
    FontconfigHolder() : config_(FcInitLoadConfigAndFonts()) {}
    ~FontconfigHolder() {
        if (config_) {
            FcConfigDestroy(config_);
        }
    }
    FontconfigHolder(const FontconfigHolder&) = delete;
    FontconfigHolder& operator=(const FontconfigHolder&) = delete;
    FcConfig* config() const { return config_; }

private:
    FcConfig* config_{nullptr};
};

bool tahoma_face(const FontDesc& desc, FaceSource& out) {
    if (platform::lower_text(desc.face) != u"tahoma" || !readable(kTahoma)) {
        return false;
    }
    const bool bold_file = desc.bold && readable(kTahomaBold);
    // The package has no italic Tahoma; italic is always slanted.
    out = FaceSource{bold_file ? kTahomaBold : kTahoma, 0, desc.bold && !bold_file, desc.italic};
    return true;
}

// What fontconfig gives for the family; the styles the match lacks are
// marked for synthesis.
bool fontconfig_face(const std::string& family, bool bold, bool italic, FaceSource& out) {
    FcConfig* config = fontconfig_config();
    if (!config) {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    const bool found = match && face_source_of(match, bold, italic, out);
    if (match) {
        FcPatternDestroy(match);
    }
    return found;
}

}  // namespace

bool face_source_of(const FcPattern* font, bool bold, bool italic, FaceSource& out) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
        return false;
    }
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    out = FaceSource{reinterpret_cast<const char*>(file), index,
                     bold && weight < FC_WEIGHT_DEMIBOLD, italic && slant == FC_SLANT_ROMAN};
    return true;
}

FcConfig* fontconfig_config() {
    static FontconfigHolder holder;
    return holder.config();
}

bool resolve_face(const FontDesc& desc, FaceSource& out) {
    // A face name has room for 31 characters on the phone; longer names are
    // cut there, so they find what they found on the phone.
    FontDesc named = desc;
    named.face.resize(std::min<size_t>(named.face.size(), kMaxFaceLength));
    if (tahoma_face(named, out)) {
        return true;
    }
    if (!named.face.empty() &&
        fontconfig_face(platform::utf16_to_utf8(named.face), desc.bold, desc.italic, out)) {
        return true;
    }
    return fallback_face(desc.bold, desc.italic, out);
}

bool fallback_face(bool bold, bool italic, FaceSource& out) {
    if (fontconfig_face(kFallbackFamily, bold, italic, out)) {
        return true;
    }
    if (!readable(kFallbackFile)) {
        return false;
    }
    out = FaceSource{kFallbackFile, 0, bold, italic};
    return true;
}

}  // namespace foundation

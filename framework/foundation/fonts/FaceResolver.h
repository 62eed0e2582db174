#pragma once

#include <string>

#include "framework/foundation/fonts/FontDesc.h"

// Fontconfig's configuration and pattern records, declared as fontconfig
// does.
struct _FcConfig;
struct _FcPattern;

namespace foundation {

// Where the glyphs of a description come from: a font file, the face inside
// it, and the styles the file lacks, which are synthesised when drawing.
struct FaceSource {
    std::string path;  // host path
    int index{0};
    bool embolden{false};  // bold was asked for and the file is not bold
    bool slant{false};     // italic was asked for and the file is upright

    friend bool operator==(const FaceSource&, const FaceSource&) = default;
};

// The font file for a description. The face "Tahoma" (any case, as face
// names are matched without case) is the free Tahoma that the fonts-wine
// package installs, outside fontconfig's folders; every other face, and Tahoma
// on a machine without that package, is fontconfig's best match for the
// family, weight and slant (fontconfig substitutes a default family for an
// unknown one, as the phone does). False only when nothing was found at all.
bool resolve_face(const FontDesc& desc, FaceSource& out);

// The face used when the chosen file cannot be opened: DejaVu Sans.
bool fallback_face(bool bold, bool italic, FaceSource& out);

// Fontconfig's configuration, loaded on first use and kept until the
// process ends; null when fontconfig cannot start.
_FcConfig* fontconfig_config();

// The file of one of fontconfig's fonts; bold and italic say what was asked
// for, and the styles the file lacks are marked for synthesis. False when
// the font names no file.
bool face_source_of(const _FcPattern* font, bool bold, bool italic, FaceSource& out);

}  // namespace foundation

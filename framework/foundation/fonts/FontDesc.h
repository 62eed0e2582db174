#pragma once

#include "framework/platform/text/WString.h"

namespace foundation {

// What a font looks like: the key of the font cache and the value skins store
// as text. Equality is exact, face included, so "tahoma" and "Tahoma" are two
// descriptions (and two cache entries) even though both find the same file.
struct FontDesc {
    // Face "Tahoma", size 12, no style.
    explicit FontDesc(int scale);
    FontDesc(WString face, int size, int scale);

    // Reads the text form: size, bold, italic and underline as integers
    // separated by blanks (a style is on when not 0), then blanks, then the
    // face, which is the rest of the range ("10 1 0 0 Tahoma"). The scale is
    // not part of the text and stays. Fails on a missing or malformed part
    // (an empty face included); the fields read before it keep their new
    // values, the failing one and the later ones are untouched.
    bool parse(const WChar* first, const WChar* last);
    bool parse(WStringView text) { return parse(text.data(), text.data() + text.size()); }

    // The text form that parse reads back: "10 1 0 0 Tahoma".
    WString to_text() const;

    friend bool operator==(const FontDesc&, const FontDesc&) = default;

    int size{12};  // points
    int scale{1};  // the skin's dpi factor; the pixel height follows size x scale
    bool bold{false};
    bool italic{false};
    bool underline{false};
    WString face{u"Tahoma"};
};

}  // namespace foundation

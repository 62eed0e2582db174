#include "framework/foundation/fonts/FontDesc.h"

#include <utility>

#include "framework/foundation/strings/Numbers.h"

namespace foundation {

FontDesc::FontDesc(int scale) : scale(scale) {}

FontDesc::FontDesc(WString face, int size, int scale)
    : size(size), scale(scale), face(std::move(face)) {}

bool FontDesc::parse(const WChar* first, const WChar* last) {
    // parse_int writes what it read even when it then fails ("x" gives 0),
    // and a size that does not parse keeps the one there was.
    int read_size = 0;
    const WChar* p = parse_int(read_size, first, last);
    if (p) {
        size = read_size;
    }
    bool* const styles[] = {&bold, &italic, &underline};
    for (bool* style : styles) {
        if (!p) {
            return false;
        }
        int value = 0;
        p = parse_int(value, p, last);
        if (!p) {
            return false;
        }
        *style = value != 0;
    }
    if (!p) {
        return false;
    }
    p = skip_spaces(p, last);
    if (p == last) {
        return false;
    }
    face.assign(p, last);
    return true;
}

WString FontDesc::to_text() const {
    WString text = format_int(size).wide();
    for (const bool style : {bold, italic, underline}) {
        text += style ? u" 1" : u" 0";
    }
    text += u' ';
    text += face;
    return text;
}

}  // namespace foundation

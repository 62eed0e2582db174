// Reads arbitrary text as a font description ("10 1 0 0 Tahoma"), the form
// skins store fonts in. A description that reads has a face, keeps the scale
// it had, and its text form reads back to an equal description; a failed read
// leaves the face it had when it did not get as far as the face.

#include <cstdint>

#include "FuzzCheck.h"
#include "framework/foundation/fonts/FontDesc.h"
#include "framework/platform/text/Unicode.h"

using namespace foundation;

namespace {

void check_text(WStringView text) {
    FontDesc desc(u"Previous", 99, 3);
    if (!desc.parse(text)) {
        fuzz_check(desc.face == u"Previous", "a failed read keeps the face");
        fuzz_check(desc.scale == 3, "a failed read keeps the scale");
        return;
    }
    fuzz_check(!desc.face.empty(), "a description read has a face");
    fuzz_check(desc.scale == 3, "the scale is not part of the text");
    const WString written = desc.to_text();
    FontDesc again(3);
    fuzz_check(again.parse(written), "a written description reads");
    fuzz_check(again == desc, "a written description reads back equal");
    fuzz_check(again.to_text() == written, "a description writes the same text twice");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) {
        return 0;
    }
    check_text(
        platform::utf8_to_utf16(std::string_view(reinterpret_cast<const char*>(data), size)));
    WString units;
    for (size_t i = 0; i + 1 < size; i += 2) {
        units += static_cast<WChar>(data[i] | (data[i + 1] << 8));
    }
    check_text(units);
    return 0;
}

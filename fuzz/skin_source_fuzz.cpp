// Compiles arbitrary text as a skin source, as skin-compile does at build
// time. A refusal names a line of the source. A skin compiled within the
// format's limits must be one the programs read and the dumper prints, and
// the printed source must compile to a skin that prints the same again.
//
// Pictures without points are measured from bitmaps: "p" and "q" (2 x 2) are
// in the picture folder of a temporary device.

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "SkinDump.h"
#include "SkinSource.h"
#include "TempDevice.h"
#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/File.h"
#include "framework/platform/display/Surface.h"
#include "framework/skin/file/PropertiesImpl.h"
#include "tools/skin-writer/SkinWriter.h"

using namespace skin;

namespace {

const std::string kSourceName = "fuzz.skin.txt";

std::filesystem::path make_pictures() {
    const std::filesystem::path folder = TempDevice::root() / "fs" / "Skins";
    std::filesystem::create_directories(folder);
    for (const WStringView path : {u"\\Skins\\p.bmp", u"\\Skins\\q.bmp"}) {
        File file(path, 1);
        fuzz_check(write_bmp_565(*platform::create_surface(2, 2), file), "a picture is written");
    }
    return folder;
}

int count_lines(std::string_view text) {
    int lines = 1;
    for (const char c : text) {
        lines += c == '\n';
    }
    return lines;
}

void check_refusal(std::string_view text, const std::string& error) {
    const std::string prefix = kSourceName + ":";
    fuzz_check(error.compare(0, prefix.size(), prefix) == 0, "a refusal names the source");
    const int line = std::atoi(error.c_str() + prefix.size());
    fuzz_check(line >= 1 && line <= count_lines(text), "a refusal names a line of the source");
}

// Compiles text within the limits; false when it is refused.
bool compile(const std::filesystem::path& pictures, std::string_view text, std::string& bytes) {
    SkinWriter writer;
    std::string error;
    if (!SkinSource(kSourceName, pictures).compile(text, writer, error)) {
        check_refusal(text, error);
        return false;
    }
    if (!writer.build_checked(bytes, error)) {
        fuzz_check(!error.empty(), "a skin beyond the limits says why");
        return false;
    }
    return true;
}

// Whether every picture the printed skin names ("picture = \"name\" ...")
// has its file in the folder.
bool pictures_exist(const std::filesystem::path& folder, const std::string& printed) {
    const std::string marker = "picture = \"";
    for (size_t at = printed.find(marker); at != std::string::npos;
         at = printed.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        const size_t end = printed.find('"', start);
        if (end == std::string::npos) {
            return false;
        }
        std::error_code error;
        if (!std::filesystem::is_regular_file(
                folder / (printed.substr(start, end - start) + ".bmp"), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) {
        return 0;
    }
    static const std::filesystem::path pictures = make_pictures();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string bytes;
    if (!compile(pictures, text, bytes)) {
        return 0;
    }
    std::string printed;
    std::string error;
    fuzz_check(SkinDump().dump(bytes, printed, error), "the dumper prints a compiled skin");
    // A picture given with its points compiles without its file; the
    // programs refuse a skin whose picture file is missing, as a broken
    // install.
    PropertiesImpl skin;
    const bool read = skin.parse(
        ByteBuffer(static_cast<int>(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.data())),
        u"\\Skins", 0);
    fuzz_check(read || !pictures_exist(pictures, printed), "the programs read a compiled skin");
    std::string again;
    fuzz_check(compile(pictures, printed, again), "a printed skin compiles");
    std::string reprinted;
    fuzz_check(SkinDump().dump(again, reprinted, error), "a recompiled skin prints");
    fuzz_check(reprinted == printed, "a printed skin compiles to the same skin");
    return 0;
}

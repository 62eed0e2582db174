// Feeds arbitrary bytes to the skin reader and to the dumper that turns a
// skin back into its source text. The dumper sees every input, also those
// the reader rejects only for a missing picture; a file the reader takes
// must be one the dumper takes too. When the reader takes the file, the
// sections the seeds use are also built into node trees, placed and dumped,
// the way a form would be.
//
// The reader loads skins from a device, so the run makes one in a temporary
// folder with two small pictures, "p" and "q", beside the skin.

#include <stdlib.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SkinDump.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/File.h"
#include "framework/foundation/io/OutputStream.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/device/DeviceLayout.h"
#include "framework/platform/display/Surface.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/KelmonExceptions.h"
#include "framework/skin/tree/Node.h"

using namespace skin;

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

const WStringView section_names[] = {u"Form", u"Menu", u"Row", u"a"};

std::filesystem::path device_root;
std::filesystem::path skin_file;

void remove_device() {
    std::error_code ec;
    std::filesystem::remove_all(device_root, ec);
}

void write_picture(WStringView path) {
    File file(path, 1);
    check(write_bmp_565(*platform::create_surface(2, 2), file));
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void build_sections(Properties& properties) {
    for (const WStringView name : section_names) {
        Node root;
        try {
            if (!root.load_from_skin(properties, name)) {
                continue;
            }
        } catch (const kelmon::NodeNotRegistered&) {
            continue;
        }
        root.place(240, 320);
        NullOutputStream out;
        root.dump(out, 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-fuzz-XXXXXX");
    check(mkdtemp(pattern.data()) != nullptr);
    device_root = pattern;
    std::atexit(remove_device);
    std::string error;
    check(platform::create_device_layout(device_root, error));
    platform::Device::set_current(device_root);
    const std::filesystem::path skins = device_root / "fs" / "Skins";
    std::filesystem::create_directories(skins);
    write_picture(u"\\Skins\\p.bmp");
    write_picture(u"\\Skins\\q.bmp");
    skin_file = skins / "fuzz.skin";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT_MAX) {
        return 0;
    }
    static BuiltinKinds kinds;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    write_file(skin_file, bytes);
    Properties properties;
    const bool loaded = properties.load_skin(u"\\Skins\\fuzz.skin", ScreenInfo{});

    std::string text;
    std::string error;
    const bool dumped = SkinDump().dump(bytes, text, error);
    check(!loaded || dumped);
    check(dumped || !error.empty());

    if (loaded) {
        build_sections(properties);
    }
    return 0;
}

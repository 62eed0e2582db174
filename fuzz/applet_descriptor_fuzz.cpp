// Reads arbitrary bytes as a control-panel applet descriptor and asks it
// everything the home screen asks an applet library. Parsing never throws and
// keeps at most the library's limit of applets; initialising succeeds exactly
// when there are applets; every index answers a record of the applet with its
// texts cut to their fields and ended by a 0; an index out of range or a
// record of the wrong size is refused and left untouched; every icon handed
// out is a live one, and destroying them leaves no icon behind.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "TempDevice.h"
#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/MemoryWriter.h"
#include "framework/foundation/libraries/AppletLibrary.h"
#include "framework/platform/applets/AppletDescriptor.h"
#include "framework/platform/icons/IconTable.h"

using namespace foundation;

namespace {

template <size_t N>
bool holds_prefix(const char16_t (&field)[N], const WString& text) {
    const size_t length = std::min(text.size(), N - 1);
    return field[length] == 0 && WStringView(field, length) == WStringView(text).substr(0, length);
}

void check_applet(const AppletLibrary& library, int32_t index) {
    const platform::AppletEntry& applet = library.applets()[index];
    NewAppletInfo record{};
    record.size = sizeof record;
    fuzz_check(library.call(kAppletNewInquire, index, &record) == 0, "an applet answers");
    fuzz_check(record.data == index, "the record carries its index");
    fuzz_check(holds_prefix(record.name, applet.name), "the name is the applet's, cut to fit");
    fuzz_check(holds_prefix(record.info, applet.info), "the info is the applet's, cut to fit");
    fuzz_check(record.help_file[0] == 0, "no help file");
    auto& icons = platform::IconTable::instance();
    fuzz_check(record.icon == 0 || icons.find(record.icon) != nullptr, "an icon is live");
    fuzz_check(record.icon == 0 || icons.destroy(record.icon), "an icon is the caller's");
}

// A picture an applet may name ("icon = \p.bmp"), so that icons are made
// and handed out too.
void make_device() {
    MemoryWriter picture;
    write_bmp_565(*platform::create_surface(4, 4), picture);
    TempDevice::write_file(TempDevice::root() / "fs" / "p.bmp",
                           std::string(picture.bytes.begin(), picture.bytes.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool made = (make_device(), true);
    (void)made;
    const size_t icons_before = platform::IconTable::instance().live_count();
    const auto descriptor = platform::AppletDescriptor::parse(
        std::string_view(reinterpret_cast<const char*>(data), size));
    const size_t count = descriptor.applets().size();
    fuzz_check(count <= platform::AppletDescriptor::kMaxApplets, "the library's limit holds");
    const AppletLibrary library(descriptor);
    fuzz_check(library.call(kAppletInit, 0, nullptr) == (count > 0 ? 1 : 0),
               "initialising succeeds exactly when there are applets");
    fuzz_check(library.call(kAppletGetCount, 0, nullptr) == static_cast<int32_t>(count),
               "the count is the applets'");
    for (size_t i = 0; i < count; ++i) {
        check_applet(library, static_cast<int32_t>(i));
    }
    NewAppletInfo untouched{};
    untouched.size = sizeof untouched;
    NewAppletInfo record = untouched;
    fuzz_check(library.call(kAppletNewInquire, static_cast<int32_t>(count), &record) == 1 &&
                   std::memcmp(&record, &untouched, sizeof record) == 0,
               "an index past the end is refused");
    record.size = 0;
    fuzz_check(count == 0 || library.call(kAppletNewInquire, 0, &record) == 1,
               "a record of the wrong size is refused");
    fuzz_check(platform::IconTable::instance().live_count() == icons_before, "no icon leaks");
    return 0;
}

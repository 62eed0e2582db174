// Reads arbitrary bytes as the shell's settings cache over an icon cache
// holding a few icons (how many, the first byte says). The reader never
// crashes and points keys only at icons held; what it read writes out and
// reads back to the same keys and indices, and writes to the same bytes.

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "framework/foundation/io/MemoryWriter.h"
#include "framework/platform/icons/IconTable.h"
#include "shell/store/SettingsCache.h"

using namespace panemo;

namespace {

void hold_icons(IconCache& icons, int count) {
    for (int i = 0; i < count; ++i) {
        icons.add(u"held" + WString(1, static_cast<WChar>(u'0' + i)),
                  platform::IconTable::instance().create(platform::IconImage::make(
                      platform::create_surface(1, 1), platform::create_surface(1, 1))));
    }
}

std::string written(const IconCache& icons) {
    MemoryWriter writer;
    fuzz_check(write_settings_cache(writer, icons), "memory takes every byte");
    return std::string(writer.bytes.begin(), writer.bytes.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 16)) {
        return 0;
    }
    const int held = data[0] % 8;
    IconCache icons;
    hold_icons(icons, held);
    read_settings_cache(ByteBuffer(static_cast<int>(size - 1), data + 1), icons);
    for (const auto& [key, index] : icons.index()) {
        fuzz_check(index >= 0 && index < held, "every key points at an icon held");
    }

    const std::string first = written(icons);
    IconCache again;
    hold_icons(again, held);
    fuzz_check(read_settings_cache(ByteBuffer(static_cast<int>(first.size()), first.data()), again),
               "what was read and written reads back");
    fuzz_check(again.index() == icons.index(), "the same keys point at the same icons");
    fuzz_check(written(again) == first, "writing what was read back gives the same bytes");
    return 0;
}

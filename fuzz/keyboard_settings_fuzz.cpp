// Reads arbitrary bytes as Magniva's settings.txt, which the keyboard and the
// user also write. Whatever the file held, the settings read keep the glass
// even-sided, and once written they read back complete and equal (doubles to
// the file's six decimals), and so do they when written again.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzCheck.h"
#include "TempDevice.h"
#include "framework/skin/file/LanguageTable.h"
#include "keyboard_settings/settings/KeyValueFile.h"
#include "keyboard_settings/settings/KeyboardSettings.h"

using namespace magniva;

namespace {

namespace fs = std::filesystem;

const fs::path& settings_file() {
    static const fs::path file = [] {
        const fs::path folder = TempDevice::root() / "fs" / "Program Files" / "Ostrel" / "Magniva";
        fs::create_directories(folder);
        return folder / "settings.txt";
    }();
    return file;
}

bool near(double a, double b) {
    return std::fabs(a - b) <= 5e-7 + 1e-12 * std::fabs(a);
}

void check_equal(const KeyboardSettings& a, const KeyboardSettings& b) {
    const double KeyboardSettings::*doubles[] = {
        &KeyboardSettings::zoom_scale,
        &KeyboardSettings::zoom_show_delay,
        &KeyboardSettings::animation_time,
        &KeyboardSettings::zoom_power,
        &KeyboardSettings::double_click_delay,
        &KeyboardSettings::repeat_delay,
        &KeyboardSettings::repeat_interval,
        &KeyboardSettings::last_movement_ignore,
        &KeyboardSettings::print_pause_to_enable_delay,
        &KeyboardSettings::glass_radius,
        &KeyboardSettings::min_time_for_press,
    };
    for (const auto field : doubles) {
        fuzz_check(near(a.*field, b.*field), "a written double reads back to six decimals");
    }
    fuzz_check(a.settings_id == b.settings_id &&
                   a.zooms_count_to_disable_delay == b.zooms_count_to_disable_delay,
               "written integers read back equal");
    fuzz_check(a.board_style == b.board_style && a.smart_zoom == b.smart_zoom,
               "the written style and switch read back equal");
    fuzz_check(a.glass_zoom_window_size == b.glass_zoom_window_size &&
                   a.stroke_speed == b.stroke_speed && a.stroke_distance == b.stroke_distance,
               "written pairs read back equal");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) {
        return 0;
    }
    const fs::path& file = settings_file();
    const std::string original(reinterpret_cast<const char*>(data), size);
    TempDevice::write_file(file, original);
    LanguageTable probe;
    if (!read_key_value_file(KeyboardSettings::kFilePath, probe)) {
        // A file that is there but not understood is never rewritten.
        const KeyboardSettings read;
        fuzz_check(!read.write(), "settings not understood are not written");
        fuzz_check(TempDevice::read_file(file) == original,
                   "settings not understood are left as they were");
        return 0;
    }
    const KeyboardSettings read;
    fuzz_check(
        read.glass_zoom_window_size.first % 2 == 0 && read.glass_zoom_window_size.second % 2 == 0,
        "the glass is even-sided");
    fuzz_check(read.write(), "the settings are written");

    KeyboardSettings again;
    fuzz_check(again.read(), "written settings read complete");
    check_equal(read, again);
    fuzz_check(again.write(), "the settings are written again");
    // Not byte for byte: the number reader is not correctly rounded past 2^53,
    // so a huge value may come back a few units in its last place apart.
    KeyboardSettings third;
    fuzz_check(third.read(), "settings written again read complete");
    check_equal(again, third);
    return 0;
}

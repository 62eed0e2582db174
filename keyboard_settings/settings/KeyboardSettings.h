#pragma once

#include <utility>

#include "framework/platform/text/WString.h"
#include "keyboard_settings/MagnivaNamespace.h"
#include "keyboard_settings/settings/BoardStyle.h"

namespace magniva {

// The settings program's copy of the zooming keyboard's "settings.txt": the
// keyboard's tuning values with their defaults. The menu edits board_style
// and smart_zoom directly and calls write(); every other value is only passed
// through, so hand edits of the file survive this program.
class KeyboardSettings {
public:
    using IntPair = std::pair<int, int>;

    // Where the keyboard looks for its settings.
    static constexpr const WChar* kFilePath = u"%program_files%/Ostrel/Magniva/settings.txt";

    // Starts from the defaults and reads the file, repairing it when needed.
    KeyboardSettings();

    // Reads every key of the file. A key that is missing or does not convert
    // keeps its current value, and the file is then rewritten at once so that
    // it holds every key again; the good keys of the file are kept as they
    // were. True when every key was read. A "board_style" that names no style
    // means simple. A file that is there but not understood (see
    // read_key_value_file) is never rewritten: neither here nor by write()
    // until a later read understands it.
    bool read();

    // Replaces the file with the current values, one "key value" line each in
    // the keyboard's order. False when the file could not be written (a
    // missing folder, for instance) or the last read did not understand it;
    // the old file is then unchanged.
    bool write() const;

    int settings_id{32};
    double zoom_scale{2.0};
    double zoom_show_delay{0.325};
    double animation_time{0.125};
    double zoom_power{0.3};
    double double_click_delay{0.5};
    double repeat_delay{0.9};
    double repeat_interval{0.15};
    double last_movement_ignore{0.065};
    BoardStyle board_style{BoardStyle::simple};
    bool smart_zoom{true};
    double print_pause_to_enable_delay{3.0};
    int zooms_count_to_disable_delay{5};
    // The glass is drawn centred on the finger, so both sides must be even.
    IntPair glass_zoom_window_size{90, 90};
    double glass_radius{50.0};
    IntPair stroke_speed{600, 300};
    IntPair stroke_distance{30, 20};
    double min_time_for_press{0.2};

private:
    bool file_understood_{true};
};

}  // namespace magniva

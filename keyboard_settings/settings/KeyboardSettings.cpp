/*
 * Reads and writes the keyboard's settings file through one table, kSettings, that pairs each key
 * with a pointer to the member holding it. Both read and write walk that table in order and use
 * std::visit to pick the read_setting or append_value overload for the member's type. read keeps a
 * member's current value for any missing or unreadable key and then rewrites the file, so it gains
 * every key. write refuses a file that was not understood.
 */
#include "keyboard_settings/settings/KeyboardSettings.h"

#include <climits>
#include <cmath>
#include <variant>

#include "framework/foundation/strings/BooleanNames.h"
#include "framework/foundation/strings/KeyValue.h"
#include "framework/foundation/strings/Numbers.h"
#include "framework/skin/file/LanguageTable.h"
#include "keyboard_settings/settings/KeyValueFile.h"

namespace magniva {

namespace {

using S = KeyboardSettings;
using Field = std::variant<double S::*, int S::*, bool S::*, S::IntPair S::*, BoardStyle S::*>;

struct Setting {
    const WChar* key;
    Field field;
};

// In the order the keyboard's own writer uses, so a rewritten file looks like
// one the keyboard wrote.
const Setting kSettings[] = {
    {u"zoom_scale", &S::zoom_scale},
    {u"zoom_show_delay", &S::zoom_show_delay},
    {u"animation_time", &S::animation_time},
    {u"zoom_power", &S::zoom_power},
    {u"smart_zoom", &S::smart_zoom},
    {u"zooms_count_to_disable_delay", &S::zooms_count_to_disable_delay},
    {u"print_pause_to_enable_delay", &S::print_pause_to_enable_delay},
    {u"min_time_for_press", &S::min_time_for_press},
    {u"double_click_delay", &S::double_click_delay},
    {u"repeat_delay", &S::repeat_delay},
    {u"repeat_interval", &S::repeat_interval},
    {u"settings_id", &S::settings_id},
    {u"last_movement_ignore", &S::last_movement_ignore},
    {u"board_style", &S::board_style},
    {u"glass_zoom_window_size", &S::glass_zoom_window_size},
    {u"glass_radius", &S::glass_radius},
    {u"stroke_speed", &S::stroke_speed},
    {u"stroke_distance", &S::stroke_distance},
};

// An infinity or NaN would be written as text that no later read accepts.
bool read_setting(const LanguageTable& table, const WString& key, double& value) {
    // On any failure value keeps what it held, so the member's current value stays.
    double read = 0.0;
    if (!get_value(table, key, read) || !std::isfinite(read)) {
        return false;
    }
    value = read;
    return true;
}

// Every name that is not a style means simple, as the keyboard itself reads it.
bool read_setting(const LanguageTable& table, const WString& key, BoardStyle& style) {
    WString name;
    if (!get_value(table, key, name)) {
        return false;
    }
    // A name such as "Glass_Zoom" still counts as read, so it alone does not cause a rewrite; the
    // next write stores it as "simple".
    if (!board_style_from_name(name, style)) {
        style = BoardStyle::simple;
    }
    return true;
}

template <typename T>
bool read_setting(const LanguageTable& table, const WString& key, T& value) {
    return get_value(table, key, value);
}

int round_up_to_even(int n) {
    if (n % 2 == 0) {
        return n;
    }
    // 5 gives 6 and -3 gives -2; INT_MAX goes down to INT_MAX - 1, as going up would overflow.
    return n == INT_MAX ? n - 1 : n + 1;
}

void append_value(WString& text, double value) {
    text += format_double(value).wide();
}
void append_value(WString& text, int value) {
    text += format_int(value).wide();
}
void append_value(WString& text, bool value) {
    text += bool_name(value);
}
// A pair is written as two numbers with one space, such as "120 80".
void append_value(WString& text, const S::IntPair& pair) {
    text += format_int(pair.first).wide();
    text += u' ';
    text += format_int(pair.second).wide();
}
void append_value(WString& text, BoardStyle style) {
    text += board_style_name(style);
}

}  // namespace

KeyboardSettings::KeyboardSettings() {
    read();
}

bool KeyboardSettings::read() {
    LanguageTable table;
    // A missing file reads as an empty table: every key is then missing.
    file_understood_ = read_key_value_file(kFilePath, table);
    bool complete = file_understood_;
    for (const Setting& setting : kSettings) {
        const WString key = setting.key;
        // read_setting comes before && so every key is still read after one fails.
        std::visit(
            [&](auto member) { complete = read_setting(table, key, this->*member) && complete; },
            setting.field);
    }
    // Odd sizes become even in memory; the file keeps them odd until it is next written.
    glass_zoom_window_size.first = round_up_to_even(glass_zoom_window_size.first);
    glass_zoom_window_size.second = round_up_to_even(glass_zoom_window_size.second);
    // A missing file ends here too: every key failed, so the file is created with the members'
    // current values.
    if (!complete && file_understood_) {
        write();
    }
    return complete;
}

bool KeyboardSettings::write() const {
    if (!file_understood_) {
        return false;
    }
    WString text;
    for (const Setting& setting : kSettings) {
        text += setting.key;
        text += u' ';
        std::visit([&](auto member) { append_value(text, this->*member); }, setting.field);
        text += u'\n';
    }
    return rewrite_key_value_file(kFilePath, text);
}

}  // namespace magniva

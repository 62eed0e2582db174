/*
 * Translates between platform virtual-key codes, KeyCode values and the keys' text names.
 * kKeyNames gives each code its name and ends with a null-name row, where both name lookups stop.
 * map_virtual_key handles digits and letters by arithmetic on the enum's consecutive values and
 * looks every other code up in kSingleKeys. The stream and WString writers both go through
 * find_key_name, so a code without a row writes nothing.
 */
#include "framework/foundation/input/KeyCode.h"

#include "framework/foundation/strings/Strings.h"

namespace foundation {

namespace {

// Rows are searched from the top and the search stops at the null-name row. If a name appeared
// twice, key_code_from_name would return the earlier row's code.
constexpr KeyName kKeyNames[] = {
    {KeyCode::None, "None"},
    {KeyCode::Shift, "Shift"},
    {KeyCode::Ctrl, "Ctrl"},
    {KeyCode::Alt, "Alt"},
    {KeyCode::Left, "Left"},
    {KeyCode::Right, "Right"},
    {KeyCode::Up, "Up"},
    {KeyCode::Down, "Down"},
    {KeyCode::Esc, "Esc"},
    {KeyCode::Enter, "Enter"},
    {KeyCode::Space, "Space"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Del, "Del"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::ContextMenu, "ContextMenu"},
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Digit0, "0"},
    {KeyCode::Digit1, "1"},
    {KeyCode::Digit2, "2"},
    {KeyCode::Digit3, "3"},
    {KeyCode::Digit4, "4"},
    {KeyCode::Digit5, "5"},
    {KeyCode::Digit6, "6"},
    {KeyCode::Digit7, "7"},
    {KeyCode::Digit8, "8"},
    {KeyCode::Digit9, "9"},
    {KeyCode::Star, "*"},
    {KeyCode::Pound, "#"},
    {KeyCode::CallMake, "CALL_MAKE"},
    {KeyCode::CallEnd, "CALL_END"},
    {KeyCode::Slide, "SLIDE"},
    {KeyCode::SoftLeft, "SOFT_LEFT"},
    {KeyCode::SoftRight, "SOFT_RIGHT"},
    {KeyCode::VolumeUp, "VOLUME_UP"},
    {KeyCode::VolumeDown, "VOLUME_DOWN"},
    {KeyCode::Plus, "+"},
    {KeyCode::Minus, "-"},
    {KeyCode::Period, "."},
    {KeyCode::Slash, "/"},
    {KeyCode::None, nullptr},
};
// Counts rows only. It catches a row added or dropped without updating the count, but not a code
// that lacks a row.
static_assert(std::size(kKeyNames) == 70, "69 named keys and the end row");

// Relies on the enum's values being consecutive within a range: offset(KeyCode::A, 2) is
// KeyCode::C. Callers keep steps inside Digit0..Digit9 or A..Z.
KeyCode offset(KeyCode first, int steps) {
    return static_cast<KeyCode>(static_cast<int>(first) + steps);
}

// The virtual-key codes mapped one by one; digits and letters are ranges.
struct VirtualKey {
    int virtual_key;
    KeyCode code;
};
// Searched linearly and the first match wins. Several virtual keys share a code (Backspace from
// two, Star from two), so a code cannot be mapped back to one virtual key.
constexpr VirtualKey kSingleKeys[] = {
    // Back, and escape (the phone's back key: never Esc).
    {8, KeyCode::Backspace},
    {27, KeyCode::Backspace},
    // Editing, modifiers and movement.
    {9, KeyCode::Tab},
    {13, KeyCode::Enter},
    {16, KeyCode::Shift},
    {17, KeyCode::Ctrl},
    {18, KeyCode::Alt},
    {32, KeyCode::Space},
    {33, KeyCode::PageUp},
    {34, KeyCode::PageDown},
    {35, KeyCode::End},
    {36, KeyCode::Home},
    {37, KeyCode::Left},
    {38, KeyCode::Up},
    {39, KeyCode::Right},
    {40, KeyCode::Down},
    {45, KeyCode::Insert},
    {46, KeyCode::Del},
    // The application key.
    {93, KeyCode::ContextMenu},
    // Keypad multiply, add, subtract, decimal and divide.
    {106, KeyCode::Star},
    {107, KeyCode::Plus},
    {109, KeyCode::Minus},
    {110, KeyCode::Period},
    {111, KeyCode::Slash},
    // F1 .. F9 are the phone's keys: soft left and right, talk and end, (F5
    // unused), volume up and down, star and pound.
    {112, KeyCode::SoftLeft},
    {113, KeyCode::SoftRight},
    {114, KeyCode::CallMake},
    {115, KeyCode::CallEnd},
    {117, KeyCode::VolumeUp},
    {118, KeyCode::VolumeDown},
    {119, KeyCode::Star},
    {120, KeyCode::Pound},
};

}  // namespace

// The ranges are tested before the table. For example, 52 gives Digit0 + 4 = Digit4, keypad 100
// also gives Digit4, and 67 gives A + 2 = C.
KeyCode map_virtual_key(int virtual_key) {
    if (virtual_key >= 48 && virtual_key <= 57) {
        return offset(KeyCode::Digit0, virtual_key - 48);
    }
    if (virtual_key >= 96 && virtual_key <= 105) {  // keypad digits
        return offset(KeyCode::Digit0, virtual_key - 96);
    }
    if (virtual_key >= 65 && virtual_key <= 90) {
        return offset(KeyCode::A, virtual_key - 65);
    }
    for (const VirtualKey& key : kSingleKeys) {
        if (key.virtual_key == virtual_key) {
            return key.code;
        }
    }
    return KeyCode::None;
}

// None has its own row, so find_key_name(KeyCode::None) returns the "None" row, not null. Null
// comes only for a value that matches no row before the terminator.
const KeyName* find_key_name(KeyCode code) {
    for (const KeyName& row : kKeyNames) {
        if (!row.name) {
            return nullptr;
        }
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

// The comparison is exact, so "a" matches nothing. "None" yields KeyCode::None, which differs from
// the nullopt returned for an unknown name.
std::optional<KeyCode> key_code_from_name(std::string_view name) {
    for (const KeyName& row : kKeyNames) {
        if (!row.name) {
            break;
        }
        if (name == row.name) {
            return row.code;
        }
    }
    return std::nullopt;
}

// Returns the stream either way so writes can be chained.
OutputStream& operator<<(OutputStream& out, KeyCode code) {
    if (const KeyName* row = find_key_name(code)) {
        out << row->name;
    }
    return out;
}

// The table's narrow name is widened before it is appended.
void append_key_name(WString& text, KeyCode code) {
    if (const KeyName* row = find_key_name(code)) {
        text += wide_from_cstring(row->name);
    }
}

}  // namespace foundation

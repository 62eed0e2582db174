#pragma once

#include <optional>
#include <string_view>

#include "framework/foundation/io/OutputStream.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// The framework's own key codes: a closed set of 69 named keys. Window key
// messages are translated into these before anything else sees them, and the
// names are part of the text formats (skins, the key log, the keyboard's
// settings file), so both numbers and names are fixed.
enum class KeyCode : int {
    None = 0,
    Shift,
    Ctrl,
    Alt,
    Left,
    Right,
    Up,
    Down,
    Esc,
    Enter,
    Space,
    Backspace,
    Del,
    Insert,
    Home,
    End,
    PageDown,
    PageUp,
    Tab,
    ContextMenu,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Star,
    Pound,
    CallMake,
    CallEnd,
    Slide,
    SoftLeft,
    SoftRight,
    VolumeUp,
    VolumeDown,
    Plus,
    Minus,
    Period,
    Slash,
};

// One row of the key-name table. The table has a row for each of the 69 codes
// and ends with a row whose name is null.
struct KeyName {
    KeyCode code;
    const char* name;
};

// The key for a virtual-key code of a key message. Escape gives Backspace,
// never Esc; Esc and Slide are never produced (skins and files may still
// name them). Everything unmapped gives None.
KeyCode map_virtual_key(int virtual_key);

// The table row of the code, or null when the code has no name.
const KeyName* find_key_name(KeyCode code);

// The code whose name is exactly the text (case matters: "SOFT_LEFT", "A",
// "5", "None"), or nothing when no key has that name.
std::optional<KeyCode> key_code_from_name(std::string_view name);

// Writes or appends the key's name; nothing for a code without a name.
OutputStream& operator<<(OutputStream& out, KeyCode code);
void append_key_name(WString& text, KeyCode code);

}  // namespace foundation

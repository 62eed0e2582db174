/*
 * Checks the key table behind KeyCode: map_virtual_key turns host virtual-key numbers into codes,
 * find_key_name finds the named row for a code, key_code_from_name maps an exact name back to its
 * code, and both the stream operator and append_key_name write a code's name. The tests fix the
 * mapping for each handled virtual key, KeyCode::None for gaps and out-of-range numbers, the
 * spelling and order of all 69 names, and the round trip from name to code.
 */
#include "framework/foundation/input/KeyCode.h"

#include <gtest/gtest.h>

namespace foundation {

namespace {

// Collects what is written, for comparing.
class StringOutputStream : public OutputStream {
public:
    // Appends the half-open range [first, last) of written units, so the test can compare
    // everything written as one string.
    void write(const WChar* first, const WChar* last) override { text.append(first, last); }
    void flush() override {}
    WString text;
};

// A code with no row gives a readable placeholder instead of dereferencing a null row, so a bad
// mapping shows up as a plain string mismatch.
std::string name_of(KeyCode code) {
    const KeyName* row = find_key_name(code);
    return row ? row->name : "(no name)";
}

struct VirtualKeyCase {
    const char* name;
    int virtual_key;
    const char* key_name;
};

// Escape and Backspace both give Backspace. Keypad digits and top-row digits give the same codes.
// F1-F4 and F6-F9 give the phone keys named in the row labels; F5 (116) is among the unmapped keys
// below.
TEST(KeyCodeTest, VirtualKeysMapToTheirKeys) {
    const VirtualKeyCase cases[] = {
        {"back", 8, "Backspace"},
        {"escape is the back key, never Esc", 27, "Backspace"},
        {"tab", 9, "Tab"},
        {"enter", 13, "Enter"},
        {"shift", 16, "Shift"},
        {"control", 17, "Ctrl"},
        {"alt", 18, "Alt"},
        {"space", 32, "Space"},
        {"page up", 33, "PageUp"},
        {"page down", 34, "PageDown"},
        {"end", 35, "End"},
        {"home", 36, "Home"},
        {"left", 37, "Left"},
        {"up", 38, "Up"},
        {"right", 39, "Right"},
        {"down", 40, "Down"},
        {"insert", 45, "Insert"},
        {"delete", 46, "Del"},
        {"digit 0", 48, "0"},
        {"digit 5", 53, "5"},
        {"digit 9", 57, "9"},
        {"letter A", 65, "A"},
        {"letter Z", 90, "Z"},
        {"application key", 93, "ContextMenu"},
        {"keypad 0", 96, "0"},
        {"keypad 5", 101, "5"},
        {"keypad 9", 105, "9"},
        {"keypad multiply", 106, "*"},
        {"keypad add", 107, "+"},
        {"keypad subtract", 109, "-"},
        {"keypad decimal", 110, "."},
        {"keypad divide", 111, "/"},
        {"F1 soft left", 112, "SOFT_LEFT"},
        {"F2 soft right", 113, "SOFT_RIGHT"},
        {"F3 talk", 114, "CALL_MAKE"},
        {"F4 end", 115, "CALL_END"},
        {"F6 volume up", 117, "VOLUME_UP"},
        {"F7 volume down", 118, "VOLUME_DOWN"},
        {"F8 star", 119, "*"},
        {"F9 pound", 120, "#"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(name_of(map_virtual_key(c.virtual_key)), c.key_name) << c.name;
    }
}

TEST(KeyCodeTest, UnmappedVirtualKeysGiveNone) {
    // The list covers negative numbers, zero, gaps between the mapped ranges, and numbers at 255
    // and above; each must give KeyCode::None.
    const int unmapped[] = {-1, 0,  7,  10,  12,  14,  15,  19,  26,  28,  31, 41,
                            42, 43, 44, 47,  58,  59,  60,  61,  62,  63,  64, 91,
                            92, 94, 95, 108, 116, 121, 122, 255, 256, 1000};
    for (const int virtual_key : unmapped) {
        EXPECT_EQ(map_virtual_key(virtual_key), KeyCode::None) << "virtual key " << virtual_key;
    }
}

// No virtual key from -1 to 300 produces Esc or Slide, yet both codes still have names for writing
// and lookup.
TEST(KeyCodeTest, EscAndSlideHaveNamesButAreNeverProduced) {
    for (int virtual_key = -1; virtual_key <= 300; ++virtual_key) {
        const KeyCode code = map_virtual_key(virtual_key);
        EXPECT_NE(code, KeyCode::Esc) << virtual_key;
        EXPECT_NE(code, KeyCode::Slide) << virtual_key;
    }
    EXPECT_EQ(name_of(KeyCode::Esc), "Esc");
    EXPECT_EQ(name_of(KeyCode::Slide), "SLIDE");
}

// The codes run without gaps from 0 to 68, and each row's code equals its position here. So 69, 99
// and -1 have no row, and find_key_name returns null for them instead of reading past the table.
TEST(KeyCodeTest, EveryCodeHasItsNameInCodeOrder) {
    const char* const names[] = {
        "None",  "Shift",       "Ctrl",       "Alt",       "Left",        "Right",
        "Up",    "Down",        "Esc",        "Enter",     "Space",       "Backspace",
        "Del",   "Insert",      "Home",       "End",       "PageDown",    "PageUp",
        "Tab",   "ContextMenu", "A",          "B",         "C",           "D",
        "E",     "F",           "G",          "H",         "I",           "J",
        "K",     "L",           "M",          "N",         "O",           "P",
        "Q",     "R",           "S",          "T",         "U",           "V",
        "W",     "X",           "Y",          "Z",         "0",           "1",
        "2",     "3",           "4",          "5",         "6",           "7",
        "8",     "9",           "*",          "#",         "CALL_MAKE",   "CALL_END",
        "SLIDE", "SOFT_LEFT",   "SOFT_RIGHT", "VOLUME_UP", "VOLUME_DOWN", "+",
        "-",     ".",           "/",
    };
    // Guards the table against a name being added or dropped without the loop bound being updated.
    ASSERT_EQ(std::size(names), 69u);
    for (int code = 0; code < 69; ++code) {
        const KeyName* row = find_key_name(static_cast<KeyCode>(code));
        ASSERT_NE(row, nullptr) << code;
        EXPECT_EQ(static_cast<int>(row->code), code);
        EXPECT_STREQ(row->name, names[code]) << code;
    }
    EXPECT_EQ(find_key_name(static_cast<KeyCode>(69)), nullptr);
    EXPECT_EQ(find_key_name(static_cast<KeyCode>(99)), nullptr);
    EXPECT_EQ(find_key_name(static_cast<KeyCode>(-1)), nullptr);
}

struct WriteCase {
    const char* name;
    int code;
    const char16_t* written;
};

// A code with no row writes nothing to the stream and appends nothing, leaving the "01" prefix on
// its own. The None code is written as "None" like any other named code.
TEST(KeyCodeTest, WritingAndAppendingUseTheName) {
    const WriteCase cases[] = {
        {"call key", 58, u"CALL_MAKE"},  {"digit", 51, u"5"},
        {"none has a name", 0, u"None"}, {"code without a name", 99, u""},
        {"negative code", -3, u""},
    };
    for (const auto& c : cases) {
        StringOutputStream out;
        // Uses KeyCode's stream operator, which must give the same text as append_key_name.
        out << static_cast<KeyCode>(c.code);
        EXPECT_EQ(out.text, c.written) << c.name;
        WString typed = u"01";
        append_key_name(typed, static_cast<KeyCode>(c.code));
        EXPECT_EQ(typed, u"01" + WString(c.written)) << c.name;
    }
}

// The name lookup finds all 69 codes, including None, so every name written out can be read back.
TEST(KeyCodeTest, EveryNameLeadsBackToItsCode) {
    for (int code = 0; code < 69; ++code) {
        const KeyName* row = find_key_name(static_cast<KeyCode>(code));
        ASSERT_NE(row, nullptr) << code;
        EXPECT_EQ(key_code_from_name(row->name), static_cast<KeyCode>(code)) << row->name;
    }
}

// Matching is exact: case and surrounding blanks count, the empty string matches nothing, and "10"
// and "F1" are not names.
TEST(KeyCodeTest, NamesMatchExactly) {
    const char* unknown[] = {"",          "enter", "ENTER", "Enter ", " Enter",
                             "soft_left", "a",     "10",    "F1"};
    for (const char* name : unknown) {
        EXPECT_EQ(key_code_from_name(name), std::nullopt) << '"' << name << '"';
    }
}

}  // namespace

}  // namespace foundation

#pragma once

#include "framework/platform/text/WString.h"
#include "keyboard_settings/MagnivaNamespace.h"

namespace skin {
class LanguageTable;
}

namespace magniva {

// The keyboard's files are small key/value texts in UTF-16LE after the
// byte-order mark FF FE. The keyboard reads them while this program may be
// writing, so each is replaced whole: the text goes to a temporary file that
// is renamed over the old one, and a failed write leaves the old file as it
// was. New files are private to the user (0600). The folder is never
// created; without it nothing is written and the result is false.
bool rewrite_key_value_file(WStringView path, WStringView text);

// Reads one of the keyboard's files into table. False when the file is there
// but was not understood: it did not open or read to its end (not a regular
// file, not readable), or it holds NUL characters, which no text of the
// keyboard has (a text in an encoding not recognised, such as UTF-16 without
// its mark). Such a file must be left as it is, never rewritten from what was
// read. A missing file reads as an empty table and true.
bool read_key_value_file(WStringView path, LanguageTable& table);

}  // namespace magniva

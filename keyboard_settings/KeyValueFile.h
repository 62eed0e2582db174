#pragma once

#include "framework/platform/text/WString.h"

// The keyboard's files are small key/value texts in UTF-16LE after the
// byte-order mark FF FE. The keyboard reads them while this program may be
// writing, so each is replaced whole: the text goes to a temporary file that
// is renamed over the old one, and a failed write leaves the old file as it
// was. New files are private to the user (0600). The folder is never
// created; without it nothing is written and the result is false.
bool rewrite_key_value_file(WStringView path, WStringView text);

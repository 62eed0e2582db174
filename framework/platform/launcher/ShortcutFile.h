#pragma once

#include <optional>
#include <string_view>

#include "framework/platform/text/WString.h"

// The phone's shortcut files (".lnk"), as the launcher follows them and the
// home screen shows them. A shortcut is a short text (TextDecoding.h: UTF-16
// after FF FE, UTF-8 after EF BB BF, else 8-bit): a decimal length, "#", then
// a command line. The command line's first part is the program, possibly in
// double quotes, or a shell alias (":" and a name, which only the home
// screen follows); the rest are its arguments. Each reader reads the file
// itself, up to the size it takes.
namespace platform {

// The command line of a shortcut file's bytes: the text after its first "#".
// Nothing when there is no "#".
std::optional<WString> shortcut_command(std::string_view bytes);

// The program part of a command line: the text between its double quotes
// (the whole command line, quote and all, when the closing quote is
// missing), else the text up to the first blank, tab, carriage return or
// line feed.
WString command_target(WStringView command);

// What follows the program part of a command line, without the blanks,
// tabs and line ends around it.
WString command_arguments(WStringView command);

// Two argument lists as one: the first, a blank, the second (no blank when
// either is empty).
WString join_arguments(WStringView first, WStringView second);

// Where the phone finds the program a command names: a bare file name (not
// from the root) is one of \Windows\. An empty target stays empty.
WString program_path(WStringView target);

}  // namespace platform

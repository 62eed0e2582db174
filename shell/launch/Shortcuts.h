#pragma once

#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// The start menu's shortcut files and the programs they start. A shortcut
// (".lnk") is read as the launcher reads it (platform/launcher/ShortcutFile.h):
// a decimal length, "#", then a command line. The command is a program path,
// possibly in double quotes and followed by arguments, or a shell alias: ":"
// and a name, possibly followed by "?" and arguments. An alias names the
// string value "1" of kShellAliasKey followed by the alias (with its ":"),
// which is again a command line.

// The key under which the shell aliases are registered.
inline constexpr WStringView kShellAliasKey =
    u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shell\\Rai\\";

// The program a shortcut starts, in lower case, with "\windows\" put before a
// bare file name; empty when the shortcut cannot be read, has no "#", or names
// an alias that is not registered.
WString resolve_shortcut(WStringView shortcut_path);

// The arguments of the shortcut's alias command in lower case (for the
// organiser's shortcuts the word that selects its view, "contacts" or
// "calendar"); the plain target, as written, when the command is no alias;
// empty when the shortcut or its alias cannot be read.
WString shortcut_alias_argument(WStringView shortcut_path);

// What a shortcut whose command is a shell alias starts: the alias's
// registered command line (an alias naming another followed to the end)
// split into its program, with "\Windows\" put before a bare file name, and
// the arguments after it, then the shortcut's own arguments. False, outs
// untouched, when the command is no alias (or the shortcut cannot be read);
// true with an empty program when the alias leads nowhere.
bool shortcut_alias_command(WStringView shortcut_path, WString& program, WString& arguments);

// Turns the lower-case file title of a shortcut's target into the program
// kind the shell knows it by ("iexplore" is "ie", "repllog" "activesync", the
// organiser the view its shortcut selects, ...); other names stay.
void program_alias(WString& name, WStringView shortcut_path);

// The two system programs that the tasks and synchronisation icons start.
enum class WindowsProgram { organiser, sync };
// Their paths, expanded and in lower case ("\windows\poutlook.exe").
WString windows_program_path(WindowsProgram which);

}  // namespace panemo

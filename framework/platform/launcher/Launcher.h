#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/platform/text/WString.h"

namespace platform {

// Splits a command line into arguments by the phone's rules: blanks and tabs
// separate; double quotes group and are removed; 2n backslashes before a quote
// give n backslashes and the quote groups, 2n+1 give n backslashes and a
// literal quote; other backslashes are literal; "" inside quotes is a quote.
std::vector<WString> split_command_line(WStringView line);
// One argument in double quotes, escaped so that split_command_line gives it
// back whole, whatever quotes and backslashes it holds.
WString quote_command_argument(WStringView arg);
// The inverse: quotes what needs it, so split_command_line gives args back.
WString join_command_line(const std::vector<WString>& args);
// The command line a program was started with, from main's arguments (UTF-8,
// the program's own name first), as the phone would hand it over.
WString command_line_from_main(int argc, char** argv);

// An entry file of the device (<Name>.exe): "exec = /host/program" naming what
// runs and "arg = ..." lines put before the caller's arguments.
struct ProgramEntry {
    std::string exec;
    std::vector<std::string> args;
};
std::optional<ProgramEntry> parse_program_entry(std::string_view text, std::string& error);
std::string format_program_entry(const ProgramEntry& entry);

// The largest shortcut (.lnk) or entry file that is read. Both are a few
// dozen bytes: a shortcut is a length, "#" and one command line, an entry
// file a few "key = value" lines. 64 KiB leaves room for the longest
// command line the phone starts (32 K characters, in 8-bit text), and every
// reader of shortcuts takes the same limit, so that the home screen offers
// no shortcut that cannot be started.
inline constexpr size_t kMaxShortcutBytes = 64 * 1024;

// Starts the program at a device path, or opens a document there, with the
// parameters of a phone command line. Programs start with posix_spawn and an
// argument array, never through a shell; the device and the program's own
// entry path reach them as OSTREL_DEVICE and OSTREL_APP, in the environment
// that launched_environment gives. Shortcuts (.lnk) are followed. Every start
// and open is recorded in the device's journal. Nothing waits for the started
// program; its end is told as a start's end (StartedPrograms.h). False when
// there is nothing to start.
bool launch(WStringView device_path, WStringView parameters);

// The environment of a started program, from the starter's: the desktop
// session's variables as they are (HOME, PATH, XDG_*, DISPLAY, LANG, the
// sanitizers' options, ...), the display choice OSTREL_DISPLAY, OSTREL_DEVICE
// and OSTREL_APP set to these values, and none of the starter's other OSTREL_
// variables: those control one process (an input script to play), and a
// program the user starts never replays its starter's script.
std::vector<std::string> launched_environment(const char* const* starter, const std::string& device,
                                              const std::string& app);

// Hands this process's own controls (OSTREL_SCRIPT, ...) to the programs it
// starts from now on. The device tool plays the world outside the device: a
// script in its environment is the caller's, meant for what it starts.
void pass_controls_to_started_programs();

// Appends "<local time> <event> <text>" to <device>/journal.log.
void journal(std::string_view event, WStringView text);

}  // namespace platform

#include "shell/launch/Shortcuts.h"

#include <utility>

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/io/WholeFile.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/launcher/ShortcutFile.h"

namespace panemo {

using platform::command_arguments;
using platform::command_target;

namespace {

// An alias may name another alias; a chain this long is a loop, not a
// shortcut, and leads nowhere.
constexpr int kMaxAliasDepth = 16;

// The command line of a shortcut: the text after its first "#"; false when
// the file cannot be read, is larger than any shortcut (refused, with a log
// line) or has no "#".
bool read_shortcut_command(WStringView path, WString& command) {
    const WholeFile file = read_whole_file(path, platform::kMaxShortcutBytes);
    auto found = file.read() ? platform::shortcut_command(file.bytes) : std::nullopt;
    if (!found) {
        return false;
    }
    command = std::move(*found);
    return true;
}

// The registered command line of an alias (":name", optionally "?arguments");
// false when none is registered.
bool read_alias(const WString& alias, WString& command) {
    const WString name = alias.substr(0, alias.find(u'?'));
    return registry_read_string(WString(kShellAliasKey) + name, u"1", command);
}

// The program a command line starts, shell aliases followed, with
// "\Windows\" put before a bare file name, and its arguments: those of the
// last command, then those of each command that named it, back to the first.
// An empty program when an alias leads nowhere.
WString follow_command(WString command, WString& arguments) {
    arguments = command_arguments(command);
    for (int depth = 0;; ++depth) {
        command = command_target(command);
        if (command.empty() || command[0] != u':') {
            break;
        }
        WString aliased;
        if (depth == kMaxAliasDepth || !read_alias(command, aliased)) {
            return WString();
        }
        command = aliased;
        arguments = platform::join_arguments(command_arguments(command), arguments);
    }
    return platform::program_path(command);
}

}  // namespace

WString resolve_shortcut(WStringView shortcut_path) {
    WString command, arguments;
    if (!read_shortcut_command(shortcut_path, command)) {
        return WString();
    }
    return to_lower(follow_command(command, arguments));
}

WString shortcut_alias_argument(WStringView shortcut_path) {
    WString command;
    if (!read_shortcut_command(shortcut_path, command)) {
        return WString();
    }
    command = command_target(command);
    if (command.empty() || command[0] != u':') {
        return command;
    }
    WString result;
    if (!read_alias(command, result)) {
        return WString();
    }
    if (!result.empty() && result[0] != u'\\') {
        const size_t blank = result.find(u' ');
        if (blank != WString::npos) {
            result.erase(0, blank + 1);
        }
    }
    return to_lower(result);
}

bool shortcut_alias_command(WStringView shortcut_path, WString& program, WString& arguments) {
    WString command;
    if (!read_shortcut_command(shortcut_path, command) ||
        !command_target(command).starts_with(u':')) {
        return false;
    }
    program = follow_command(command, arguments);
    if (program.empty()) {
        arguments.clear();
    }
    return true;
}

void program_alias(WString& name, WStringView shortcut_path) {
    struct Alias {
        WStringView title;
        WStringView kind;
    };
    static constexpr Alias kAliases[] = {
        {u"peghelp.exe?ceshell", u"peghelp"},
        {u"repllog", u"activesync"},
        {u"iexplore", u"ie"},
        {u"mobilecalculator", u"calc"},
        {u"arccamera", u"camera"},
        {u"wlmmessenger", u"pmsnlauncher"},
    };
    if (name == u"poutlook") {
        name = shortcut_alias_argument(shortcut_path);
        return;
    }
    // Lumadex stands for the contacts, unless it is Lumadex's own shortcut.
    if (name == u"lumadex") {
        if (to_lower(file_title(shortcut_path)) != u"lumadex") {
            name = u"contacts";
        }
        return;
    }
    for (const Alias& alias : kAliases) {
        if (name == alias.title) {
            name = WString(alias.kind);
            return;
        }
    }
}

WString windows_program_path(WindowsProgram which) {
    const WStringView path =
        which == WindowsProgram::organiser ? u"%windows%/poutlook.exe" : u"%windows%/repllog.exe";
    return to_lower(expand_path(path));
}

}  // namespace panemo

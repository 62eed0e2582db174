/*
 * Splits a shortcut's decoded text into its command line, program part and arguments. target_end
 * is shared by command_target and command_arguments, so both agree where the program part stops.
 * program_path puts a bare program name under \Windows\.
 */
#include "framework/platform/launcher/ShortcutFile.h"

#include "framework/platform/text/TextDecoding.h"

namespace platform {
namespace {

constexpr WStringView kBlanks = u" \t\r\n";

// Where the program part of a command line ends: after its closing quote,
// at the first blank, or (npos) at the end of the text.
size_t target_end(WStringView command) {
    if (!command.empty() && command[0] == u'"') {
        const size_t close = command.find(u'"', 1);
        // close + 1 keeps the closing quote inside the program part. With no closing quote the
        // program part runs to the end.
        return close == WStringView::npos ? WStringView::npos : close + 1;
    }
    return command.find_first_of(kBlanks);
}

}  // namespace

std::optional<WString> shortcut_command(std::string_view bytes) {
    const WString text = decode_text(bytes);
    const size_t hash = text.find(u'#');
    if (hash == WString::npos) {
        return std::nullopt;
    }
    return text.substr(hash + 1);
}

WString command_target(WStringView command) {
    const size_t end = target_end(command);
    if (!command.empty() && command[0] == u'"') {
        // substr(1, end - 2) drops both quotes: for `"a b" c`, end is 5 and the target is "a b".
        return WString(end == WStringView::npos ? command : command.substr(1, end - 2));
    }
    return WString(command.substr(0, end));
}

WString command_arguments(WStringView command) {
    const size_t end = target_end(command);
    // Searches from the end of the program part; when that part takes the whole text, the search
    // starts at the end and nothing is found.
    const size_t first =
        command.find_first_not_of(kBlanks, end == WStringView::npos ? command.size() : end);
    if (first == WStringView::npos) {
        return WString();
    }
    // Trailing blanks and line ends are cut as well as leading ones.
    return WString(command.substr(first, command.find_last_not_of(kBlanks) + 1 - first));
}

WString join_arguments(WStringView first, WStringView second) {
    WString joined(first);
    if (!first.empty() && !second.empty()) {
        joined += u' ';
    }
    joined += second;
    return joined;
}

WString program_path(WStringView target) {
    // Absolute paths and empty targets stay as they are. "app.exe" becomes "\Windows\app.exe".
    if (target.empty() || target[0] == u'\\') {
        return WString(target);
    }
    return u"\\Windows\\" + WString(target);
}

}  // namespace platform

// Splits arbitrary text as a phone command line: what a program's caller
// passes, what main's arguments are joined into, and what a second start
// hands over to the running instance. Splitting never makes more text than it
// was given; joining the arguments and splitting again gives them back; the
// arguments of main come back from their command line; and a hand-over's
// bytes carry the command line unchanged.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "framework/foundation/program/SingleInstance.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/text/Unicode.h"

using namespace foundation;

namespace {

using platform::join_command_line;
using platform::split_command_line;

void check_split(WStringView line) {
    const std::vector<WString> args = split_command_line(line);
    size_t total = 0;
    for (const WString& arg : args) {
        total += arg.size();
    }
    fuzz_check(total <= line.size(), "the arguments hold no more than the line");
    fuzz_check(split_command_line(join_command_line(args)) == args,
               "joined arguments split back to themselves");
}

// The input's bytes as main's arguments, one per NUL-separated piece.
void check_main(const std::string& bytes) {
    std::vector<std::string> pieces = {"program"};
    size_t start = 0;
    while (start <= bytes.size()) {
        const size_t end = std::min(bytes.find('\0', start), bytes.size());
        pieces.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& piece : pieces) {
        argv.push_back(piece.data());
    }
    argv.push_back(nullptr);
    const WString line =
        platform::command_line_from_main(static_cast<int>(pieces.size()), argv.data());
    const std::vector<WString> args = split_command_line(line);
    fuzz_check(args.size() == pieces.size() - 1, "every argument of main is one argument");
    for (size_t i = 0; i < args.size(); ++i) {
        fuzz_check(args[i] == platform::utf8_to_utf16(pieces[i + 1]),
                   "an argument of main comes back unchanged");
    }
}

void check_hand_over(WStringView line) {
    WString received;
    fuzz_check(
        SingleInstance::command_line_from_bytes(SingleInstance::command_line_bytes(line), received),
        "a handed-over command line is received");
    const bool is_empty_mark = line == WStringView(SingleInstance::kEmptyCommandLine);
    fuzz_check(received == (is_empty_mark ? WString() : WString(line)),
               "a handed-over command line arrives unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The same bytes as UTF-8 text and as the UTF-16LE units of a hand-over.
    const WString text = platform::utf8_to_utf16(bytes);
    check_split(text);
    WString units;
    if (SingleInstance::command_line_from_bytes({data, size}, units)) {
        check_split(units);
        check_hand_over(units);
    }
    check_hand_over(text);
    check_main(bytes);
    return 0;
}

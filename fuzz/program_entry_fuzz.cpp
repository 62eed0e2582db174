// Reads arbitrary bytes as a program entry file (<Name>.exe in the device),
// which says what host program every start runs. A failure must say why; an
// entry read must run an absolute path, and written out in the entry form it
// must read back the same.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "framework/platform/launcher/Launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto entry = platform::parse_program_entry(text, error);
    if (!entry) {
        fuzz_check(!error.empty(), "a refused entry says why");
        return 0;
    }
    fuzz_check(!entry->exec.empty() && entry->exec.front() == '/',
               "an entry runs an absolute path");
    const std::string written = platform::format_program_entry(*entry);
    std::string again_error;
    const auto again = platform::parse_program_entry(written, again_error);
    fuzz_check(again.has_value(), "a written entry reads");
    fuzz_check(again->exec == entry->exec && again->args == entry->args,
               "a written entry reads back the same");
    return 0;
}

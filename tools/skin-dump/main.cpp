// skin-dump: prints a binary skin file in the readable source format that
// skin-compile reads (canonical form), to standard output or to a file.
//
//     skin-dump INPUT.skin [OUTPUT.skin.txt]

#include <cstdio>
#include <string>
#include <vector>

#include "SkinDump.h"
#include "tools/common/ToolFiles.h"
#include "tools/common/ToolUsage.h"

namespace {

const ToolUsage kUsage{"skin-dump",
                       "usage: skin-dump INPUT.skin [OUTPUT.skin.txt]\n"
                       "Prints a skin file as skin source (docs/skin-format.md), to standard\n"
                       "output or to OUTPUT.skin.txt.\n"};

// Far above any skin the format's limits allow.
constexpr size_t kMaxSkinBytes = 64 << 20;

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    if (const auto status = kUsage.read_files(argc, argv, files)) {
        return *status;
    }
    if (files.empty()) {
        return kUsage.wrong("no input file");
    }
    if (files.size() > 2) {
        return kUsage.wrong("too many arguments");
    }
    std::string problem;
    const auto bytes = read_input_file(files[0], kMaxSkinBytes, problem);
    if (!bytes) {
        return kUsage.fail(problem);
    }
    std::string text;
    std::string error;
    if (!SkinDump().dump(*bytes, text, error)) {
        return kUsage.fail(files[0] + ": " + error);
    }
    if (files.size() == 1) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    return write_output_file(files[1], text, problem) ? 0 : kUsage.fail(problem);
}

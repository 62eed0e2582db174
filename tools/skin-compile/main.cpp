// skin-compile: turns a readable skin source into the binary skin file the
// programs load.
//
//     skin-compile [--pictures FOLDER] INPUT.skin.txt OUTPUT.skin
//
// Pictures written without their points take them from FOLDER/<name>.bmp
// (FOLDER defaults to the folder of INPUT). Errors name the source line and
// leave no output behind. The source format is in docs/skin-format.md.

#include <filesystem>
#include <string>
#include <vector>

#include "SkinSource.h"
#include "tools/common/ToolFiles.h"
#include "tools/common/ToolUsage.h"

namespace {

const ToolUsage kUsage{
    "skin-compile",
    "usage: skin-compile [--pictures FOLDER] INPUT.skin.txt OUTPUT.skin\n"
    "Compiles a skin source (docs/skin-format.md) into a skin file. Pictures without\n"
    "their points take them from FOLDER/<name>.bmp (default: the folder of INPUT).\n"};

// Far above any source the format's limits allow.
constexpr size_t kMaxSourceBytes = 64 << 20;

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path pictures;
    bool pictures_given = false;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (ToolUsage::is_help(arg)) {
            return kUsage.help();
        }
        if (arg == "--pictures") {
            if (i + 1 >= argc) {
                return kUsage.wrong("--pictures needs a folder");
            }
            pictures = argv[++i];
            pictures_given = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return kUsage.wrong("unknown option '" + arg + "'");
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.size() != 2) {
        return kUsage.wrong(files.size() < 2 ? "needs INPUT.skin.txt and OUTPUT.skin"
                                             : "too many arguments");
    }
    const std::filesystem::path& input = files[0];
    const std::filesystem::path& output = files[1];
    if (!pictures_given) {
        pictures = input.parent_path();
    }
    std::string problem;
    const auto text = read_input_file(input, kMaxSourceBytes, problem);
    if (!text) {
        return kUsage.fail(problem);
    }
    SkinWriter writer;
    std::string error;
    if (!SkinSource(input.string(), pictures).compile(*text, writer, error)) {
        return kUsage.fail(error);
    }
    std::string bytes;
    if (!writer.build_checked(bytes, error)) {
        return kUsage.fail(input.string() + ": " + error);
    }
    return write_output_file(output, bytes, problem) ? 0 : kUsage.fail(problem);
}

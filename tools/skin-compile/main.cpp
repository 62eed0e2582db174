// skin-compile: turns a readable skin source into the binary skin file the
// programs load.
//
//     skin-compile [--pictures FOLDER] INPUT.skin.txt OUTPUT.skin
//
// Pictures written without their points take them from FOLDER/<name>.bmp
// (FOLDER defaults to the folder of INPUT). Errors name the source line and
// leave no output behind. The source format is in docs/skin-format.md.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "SkinSource.h"

namespace {

bool write_whole(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush())
            return false;
    }
    std::error_code ignored;
    std::filesystem::rename(temporary, path, ignored);
    if (ignored)
        std::filesystem::remove(temporary, ignored);
    return !ignored;
}

int usage() {
    std::fprintf(stderr, "usage: skin-compile [--pictures FOLDER] INPUT.skin.txt OUTPUT.skin\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int next = 1;
    std::filesystem::path pictures;
    bool pictures_given = false;
    if (argc == 5 && std::string(argv[1]) == "--pictures") {
        pictures = argv[2];
        pictures_given = true;
        next = 3;
    }
    if (argc - next != 2)
        return usage();
    const std::filesystem::path input = argv[next];
    const std::filesystem::path output = argv[next + 1];
    if (!pictures_given)
        pictures = input.parent_path();
    std::ifstream file(input, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "%s: cannot read\n", input.string().c_str());
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    SkinWriter writer;
    std::string error;
    if (!SkinSource(input.string(), pictures).compile(text, writer, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string bytes;
    if (!writer.build_checked(bytes, error)) {
        std::fprintf(stderr, "%s: %s\n", input.string().c_str(), error.c_str());
        return 1;
    }
    if (!write_whole(output, bytes)) {
        std::fprintf(stderr, "%s: cannot write\n", output.string().c_str());
        return 1;
    }
    return 0;
}

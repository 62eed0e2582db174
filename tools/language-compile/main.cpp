// language-compile: turns a language source into the file the programs load.
//
//     language-compile INPUT.lng.txt OUTPUT.lng
//
// Sources are UTF-8 so that they can be edited and reviewed as plain text;
// the programs read UTF-16LE behind the byte-order mark FF FE, which is the
// only way their files can hold text beyond 8 bits. Characters outside the
// Basic Multilingual Plane become surrogate pairs. A UTF-8 byte-order mark at
// the start of the source is dropped; everything else, line ends included, is
// kept as it is. The source must be strict UTF-8 (no over-long forms, no
// encoded surrogates, nothing above U+10FFFF): anything else stops the tool
// with the line it is on, since a wrong byte would otherwise show up as a
// broken text on the phone screen. The output is written whole or not at all.
// The source format is described in docs/languages.md.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "framework/platform/text/Unicode.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

int line_of(std::string_view bytes, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset; ++i) {
        line += bytes[i] == '\n';
    }
    return line;
}

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes FF FE and the code units little-endian, byte by byte, into a
// temporary file that replaces the output only when complete.
bool write_utf16_file(const std::string& path, const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: language-compile INPUT.lng.txt OUTPUT.lng\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    std::string bytes;
    if (!read_file(input, bytes)) {
        std::fprintf(stderr, "language-compile: cannot read %s\n", input.c_str());
        return 1;
    }
    std::string_view source = bytes;
    if (source.starts_with(kUtf8Mark)) {
        source.remove_prefix(kUtf8Mark.size());
    }
    size_t bad_offset = 0;
    const std::optional<std::u16string> text = platform::strict_utf8_to_utf16(source, &bad_offset);
    if (!text) {
        std::fprintf(stderr, "language-compile: %s: line %d: invalid UTF-8 (byte 0x%02X)\n",
                     input.c_str(), line_of(source, bad_offset),
                     static_cast<unsigned char>(source[bad_offset]));
        return 1;
    }
    if (!write_utf16_file(output, *text)) {
        std::fprintf(stderr, "language-compile: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/platform/text/Unicode.h"
#include "tools/common/ToolFiles.h"
#include "tools/common/ToolUsage.h"

namespace {

const ToolUsage kUsage{"language-compile",
                       "usage: language-compile INPUT.lng.txt OUTPUT.lng\n"
                       "Writes a UTF-8 language source (docs/languages.md) as the UTF-16LE file\n"
                       "the programs load.\n"};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Far above any language file the programs read.
constexpr size_t kMaxSourceBytes = 16 << 20;

int line_of(std::string_view bytes, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset; ++i) {
        line += bytes[i] == '\n';
    }
    return line;
}

// FF FE and the code units little-endian, byte by byte.
std::string utf16_file_bytes(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    if (const auto status = kUsage.read_files(argc, argv, files)) {
        return *status;
    }
    if (files.size() != 2) {
        return kUsage.wrong(files.size() < 2 ? "needs INPUT.lng.txt and OUTPUT.lng"
                                             : "too many arguments");
    }
    const std::string& input = files[0];
    std::string problem;
    const auto bytes = read_input_file(input, kMaxSourceBytes, problem);
    if (!bytes) {
        return kUsage.fail(problem);
    }
    std::string_view source = *bytes;
    if (source.starts_with(kUtf8Mark)) {
        source.remove_prefix(kUtf8Mark.size());
    }
    size_t bad_offset = 0;
    const std::optional<std::u16string> text = platform::strict_utf8_to_utf16(source, &bad_offset);
    if (!text) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(source[bad_offset]));
        return kUsage.fail(input + ": line " + std::to_string(line_of(source, bad_offset)) +
                           ": invalid UTF-8 (byte " + byte + ")");
    }
    return write_output_file(files[1], utf16_file_bytes(*text), problem) ? 0 : kUsage.fail(problem);
}

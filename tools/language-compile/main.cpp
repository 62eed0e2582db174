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

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts and the range its second
// byte must lie in, which is what rules out over-long forms, surrogates and
// code points above U+10FFFF. Zero length for a byte that cannot lead.
struct Lead {
    int length{0};
    unsigned char low{0x80};
    unsigned char high{0xBF};
};

Lead lead_of(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF};
    if (byte == 0xED)
        return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {3};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {4};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F};
    return {};
}

void append_utf16(uint32_t code_point, std::u16string& out) {
    if (code_point < 0x10000) {
        out += static_cast<char16_t>(code_point);
        return;
    }
    code_point -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code_point >> 10));
    out += static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
}

// Decodes strict UTF-8; on false, bad_offset is the start of the first
// sequence that is not valid.
bool decode_utf8(std::string_view bytes, std::u16string& out, size_t& bad_offset) {
    std::u16string text;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            text += static_cast<char16_t>(byte);
            ++i;
            continue;
        }
        const Lead lead = lead_of(byte);
        if (lead.length == 0 || bytes.size() - i < static_cast<size_t>(lead.length)) {
            bad_offset = i;
            return false;
        }
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        bool valid = second >= lead.low && second <= lead.high;
        uint32_t code_point = byte & (0x7F >> lead.length);
        for (int k = 1; k < lead.length && valid; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
            valid = is_continuation(next);
            code_point = (code_point << 6) | (next & 0x3F);
        }
        if (!valid) {
            bad_offset = i;
            return false;
        }
        append_utf16(code_point, text);
        i += static_cast<size_t>(lead.length);
    }
    out = std::move(text);
    return true;
}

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
    std::u16string text;
    size_t bad_offset = 0;
    if (!decode_utf8(source, text, bad_offset)) {
        std::fprintf(stderr, "language-compile: %s: line %d: invalid UTF-8 (byte 0x%02X)\n",
                     input.c_str(), line_of(source, bad_offset),
                     static_cast<unsigned char>(source[bad_offset]));
        return 1;
    }
    if (!write_utf16_file(output, text)) {
        std::fprintf(stderr, "language-compile: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

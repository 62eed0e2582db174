/*
 * Helpers that turn test fixtures into bytes and back: source-tree files, UTF-16LE text, ZIP
 * archives read through minizip, and 16-bit BMP files through the framework's BMP reader and
 * writer. Problems show up as gtest failures or empty results, never as exceptions.
 */
#include "tests/support/TestFiles.h"

#include <unzip.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/MemoryReader.h"
#include "framework/foundation/io/MemoryWriter.h"

using namespace foundation;

std::string source_file(const std::string& relative) {
    const char* source = std::getenv("OSTREL_SOURCE_DIR");
    const std::string path = std::string(source ? source : ".") + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    // A missing file fails the test but still returns an empty string, so the caller's later
    // checks still run.
    if (!in) {
        ADD_FAILURE() << "no expected file " << path;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string utf16_file(std::u16string_view text) {
    // Writes little-endian units after the FF FE mark: u"A" becomes FF FE 41 00. Surrogate pairs
    // pass through as two units.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

ZipContents read_zip_archive(const std::filesystem::path& path) {
    ZipContents contents;
    unzFile zip = unzOpen(path.c_str());
    if (!zip) {
        return contents;
    }
    // A file that is not an archive leaves opened false and no entries.
    contents.opened = true;
    // The global comment, each entry name and each entry comment are cut to 255 bytes by these
    // zeroed buffers.
    char comment[256] = {};
    unzGetGlobalComment(zip, comment, sizeof comment);
    contents.comment = comment;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        unz_file_info info;
        char name[256] = {};
        char entry_comment[256] = {};
        unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, entry_comment,
                              sizeof entry_comment);
        // The buffer is sized from the entry's recorded uncompressed size, so the whole entry is
        // read in one call.
        std::string bytes(info.uncompressed_size, '\0');
        unzOpenCurrentFile(zip);
        unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        unzCloseCurrentFile(zip);
        contents.entries.push_back(
            {name, bytes, entry_comment, static_cast<int>(info.compression_method)});
    }
    unzClose(zip);
    return contents;
}

std::unique_ptr<platform::Surface> read_bmp_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    MemoryReader reader(ByteBuffer(static_cast<int>(data.size()), data.data()));
    return read_bmp_565(reader);
}

std::string bmp_file_bytes(const platform::Surface& surface) {
    MemoryWriter output;
    // The failure is recorded, but whatever the writer produced is still returned.
    if (!write_bmp_565(surface, output)) {
        ADD_FAILURE() << "the surface could not be written as a BMP file";
    }
    return std::string(output.bytes.begin(), output.bytes.end());
}

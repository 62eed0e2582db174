/*
 * Writes text as a UTF-16LE file after the FF FE mark, each code unit low byte first, through an
 * atomic writer; true only when every byte was written and committed.
 */
#include "keyboard_settings/KeyValueFile.h"

#include <string>

#include "framework/foundation/io/AtomicFileWriter.h"

bool rewrite_key_value_file(WStringView path, WStringView text) {
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (const WChar unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    AtomicFileWriter writer(path);
    const int n = static_cast<int>(bytes.size());
    return writer.write(bytes.data(), n) == n && writer.commit();
}

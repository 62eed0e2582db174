/*
 * Writes the keyboard's UTF-16LE files whole through an atomic writer and reads them into a
 * LanguageTable. The reader tells a missing file, which reads as empty, from one that is there but
 * failed to load or holds NUL characters.
 */
#include "keyboard_settings/settings/KeyValueFile.h"

#include <algorithm>
#include <string>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/AtomicFileWriter.h"
#include "framework/foundation/io/FileInfo.h"
#include "framework/skin/file/LanguageTable.h"

namespace magniva {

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

bool read_key_value_file(WStringView path, LanguageTable& table) {
    table.entries.clear();
    if (!table.load(path)) {
        // A failed load of a file that does not exist is the normal first-run case: the table
        // stays empty and the result is true.
        if (!FileInfo(path).exists()) {
            return true;
        }
        log_stream() << "cannot read " << path << "; it is left as it is\n";
        return false;
    }
    const auto has_nul = [](const WString& text) { return text.find(u'\0') != WString::npos; };
    for (const auto& [key, value] : table.entries) {
        if (has_nul(key) || has_nul(value)) {
            log_stream() << "cannot understand " << path << "; it is left as it is\n";
            return false;
        }
    }
    return true;
}

}  // namespace magniva

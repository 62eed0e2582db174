// Parses arbitrary bytes as a language or key=value file, read the way the
// table reads files (UTF-16LE after FF FE, 8-bit otherwise). Every pair must
// obey the line rules, and writing the pairs back as "key=value" lines must
// parse to the same pairs.

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "framework/foundation/io/MemoryReader.h"
#include "framework/foundation/io/TextReading.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/file/LanguageTable.h"

using namespace skin;

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT_MAX) {
        return 0;
    }
    MemoryReader reader(ByteBuffer(static_cast<int>(size), data));
    const WString text = read_text(reader, INT_MAX);
    const auto pairs = LanguageTable::parse(text);
    WString written;
    for (const auto& [key, value] : pairs) {
        check(!key.empty());
        for (const WChar c : key) {
            check(!is_space(c) && c != u'=');
        }
        for (const WChar c : value) {
            check(c != u'\r' && c != u'\n');
        }
        check(text.find(key) != WString::npos && text.find(value) != WString::npos);
        written += key + u"=" + value + u"\n";
    }
    check(LanguageTable::parse(written) == pairs);
    return 0;
}

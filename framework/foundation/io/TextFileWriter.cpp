/*
 * Writes wide text as little-endian byte pairs into a File. An empty file gets the FF FE mark
 * first, and a failed open, write or flush is gathered into failed_.
 */
#include "framework/foundation/io/TextFileWriter.h"

#include <vector>

namespace foundation {

TextFileWriter::TextFileWriter(WStringView path, int mode) : file_(path, mode) {
    if (file_.is_open() && file_.size() == 0) {
        static const unsigned char kBom[2] = {0xFF, 0xFE};
        failed_ = file_.write(kBom, 2) != 2;
    }
    // A file that never opened counts as failed even though no mark was attempted.
    failed_ = failed_ || !file_.is_open();
}

void TextFileWriter::write(const WChar* first, const WChar* last) {
    if (first == last) {
        return;
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<size_t>(last - first) * 2);
    for (const WChar* p = first; p != last; ++p) {
        // The low byte goes first, so the unit 0x20AC goes out as AC 20 whatever the host's byte
        // order.
        bytes.push_back(static_cast<unsigned char>(*p & 0xFF));
        bytes.push_back(static_cast<unsigned char>(*p >> 8));
    }
    const int n = static_cast<int>(bytes.size());
    if (file_.write(bytes.data(), n) != n) {
        failed_ = true;
    }
}

void TextFileWriter::flush() {
    if (!file_.flush()) {
        failed_ = true;
    }
}

}  // namespace foundation

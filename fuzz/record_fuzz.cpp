// Decodes arbitrary bytes as a stream of records, then as whole text.
//
// Each record starts with a selector byte: values below 0xC0 pick read_int
// with a byte count of selector % 6 (0 and 5 included), the rest pick
// read_string. Every string that decodes is encoded again and must read back
// equal; integers must lie in the signed range of their byte count.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/foundation/io/BufferedWriter.h"
#include "framework/foundation/io/MemoryReader.h"
#include "framework/foundation/io/MemoryWriter.h"
#include "framework/foundation/io/RecordEncoding.h"
#include "framework/foundation/io/TextReading.h"

using namespace foundation;

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void check_int_range(int value, int n) {
    if (n >= 1 && n <= 3) {
        const int limit = 1 << (8 * n - 1);
        check(value >= -limit && value < limit);
    }
    if (n == 0) {
        check(value == 0);
    }
}

void check_round_trip(const std::vector<WString>& strings) {
    MemoryWriter target;
    {
        BufferedWriter writer(target, 4096);
        for (const auto& text : strings) {
            check(write_string(writer, text));
        }
        check(writer.flush());
    }
    MemoryReader reader(ByteBuffer(static_cast<int>(target.bytes.size()), target.bytes.data()));
    for (const auto& text : strings) {
        WString back;
        check(read_string(reader, back) && back == text);
    }
    check(reader.tell() == reader.size());
}

void decode_records(const ByteBuffer& input) {
    MemoryReader reader(input);
    std::vector<WString> strings;
    uint8_t selector = 0;
    while (reader.read(&selector, 1) == 1) {
        const uint32_t before = reader.tell();
        bool ok = false;
        if (selector < 0xC0) {
            const int n = selector % 6;
            int value = 0;
            ok = read_int(reader, value, n);
            if (ok) {
                check_int_range(value, n);
            }
        } else {
            WString text;
            ok = read_string(reader, text);
            check(text.size() * 2 <= reader.tell() - before);
            if (ok) {
                strings.push_back(std::move(text));
            }
        }
        check(reader.tell() <= reader.size());
        if (!ok) {
            break;
        }
    }
    check_round_trip(strings);
}

void read_whole_text(const ByteBuffer& input) {
    std::string narrow_text;
    WString wide_text;
    MemoryReader raw(input);
    const int kind = read_text_raw(raw, narrow_text, wide_text, 2147483647);
    check(raw.tell() == raw.size());
    const size_t length = static_cast<size_t>(input.length());
    if (kind == kTextUtf16) {
        check(wide_text.size() * 2 + 2 == length);
    } else if (kind == kTextUtf8) {
        // No byte gives more than one code unit; the mark gives none.
        check(wide_text.size() + 3 <= length);
    } else {
        check(narrow_text.size() == length);
    }

    MemoryReader wide_reader(input);
    const WString wide = read_text(wide_reader, 2147483647);
    MemoryReader narrow_reader(input);
    const std::string narrow = read_text_narrow(narrow_reader, 2147483647);
    check(wide.size() == narrow.size());

    // A limit taken from the input itself, after a skipped head.
    if (input.length() > 0) {
        MemoryReader limited(input);
        const int head = input.bytes()[0] % 8;
        limited.skip(head);
        read_text(limited, input.bytes()[input.length() - 1]);
        check(limited.tell() <= limited.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    const ByteBuffer input(static_cast<int>(size), data);
    decode_records(input);
    read_whole_text(input);
    return 0;
}

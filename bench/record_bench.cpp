// Encoding and decoding a record stream like the system's cache files (1000
// records of a 4-byte int, a 1-byte int and a string of about 20 units),
// through BufferedWriter and MemoryReader, against a hand-written parser of
// the same bytes that works with memcpy on a plain byte array. Prints the
// ratio ours / reference for both directions after the runs.

#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "framework/foundation/io/BufferedWriter.h"
#include "framework/foundation/io/MemoryReader.h"
#include "framework/foundation/io/RecordEncoding.h"

using namespace foundation;

namespace {

struct Record {
    // Holds any int, but the encoders write only its low 4 bytes.
    int id{0};
    // Only the low byte is written, and decode_reference reads it back as int8_t, so values must
    // stay in -128..127 to round-trip; the sample uses 0..99.
    int flags{0};
    WString name;
};

std::vector<Record> sample_records() {
    std::vector<Record> records(1000);
    for (int i = 0; i < 1000; ++i) {
        // The largest id, for i = 999, is 999 * 7919 + 100000 = 8011081, which fits in 4 bytes.
        records[i].id = i * 7919 + 100000;
        records[i].flags = i % 100;
        records[i].name = u"Contact number ";
        // The digits are appended lowest first, so i = 123 adds "321". The `< 16` test lets i = 0
        // enter once and add "0" to the 15-unit prefix before the break.
        for (int n = i; n > 0 || records[i].name.size() < 16; n /= 10) {
            records[i].name += static_cast<WChar>(u'0' + n % 10);
            if (n == 0) {
                break;
            }
        }
        // Each name ends up 19 to 21 units long, for example 15 + 3 + 3 = 21 for i = 999, so every
        // length fits the one-byte form.
        records[i].name += u" \u00E9\u20AC";
    }
    return records;
}

// A file that takes everything: bytes appended to memory reserved up front.
class MemoryFile : public ByteWriter {
public:
    // At about 44 to 48 bytes per record, 1000 records stay under the 64 KiB reserved, so appends
    // never reallocate.
    explicit MemoryFile(size_t capacity) { bytes.reserve(capacity); }
    // Every write is accepted in full, so any failure in encode_ours comes from the writer or the
    // encoding functions.
    int write(const void* source, int n) override {
        const auto* from = static_cast<const uint8_t*>(source);
        bytes.insert(bytes.end(), from, from + n);
        return n;
    }
    bool is_open() const override { return true; }

    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> encode_ours(const std::vector<Record>& records) {
    MemoryFile file(64 * 1024);
    {
        BufferedWriter writer(file, 4096);
        for (const auto& r : records) {
            if (!write_int(writer, r.id, 4) || !write_int(writer, r.flags, 1) ||
                !write_string(writer, r.name)) {
                std::abort();
            }
        }
    }
    return std::move(file.bytes);
}

// The reference writer: the same bytes, put straight into a byte array.
// Assumes a little-endian host, as the file format does.
std::vector<uint8_t> encode_reference(const std::vector<Record>& records) {
    std::vector<uint8_t> bytes;
    bytes.reserve(64 * 1024);
    for (const auto& r : records) {
        uint8_t head[4];
        // On a little-endian host this stores the low byte first: id 100000 (0x186A0) becomes A0
        // 86 01 00.
        std::memcpy(head, &r.id, 4);
        bytes.insert(bytes.end(), head, head + 4);
        bytes.push_back(static_cast<uint8_t>(r.flags));
        const auto length = static_cast<uint32_t>(r.name.size());
        // Lengths under 128 take one byte. Longer ones take the marker 0xFE and then the length
        // low byte first, for example 300 becomes FE 2C 01.
        if (length < 128) {
            bytes.push_back(static_cast<uint8_t>(length));
        } else {
            bytes.push_back(0xFE);
            bytes.push_back(static_cast<uint8_t>(length));
            bytes.push_back(static_cast<uint8_t>(length >> 8));
        }
        const auto* units = reinterpret_cast<const uint8_t*>(r.name.data());
        // The UTF-16 units are copied raw, two bytes each, in host order.
        bytes.insert(bytes.end(), units, units + 2 * length);
    }
    return bytes;
}

bool decode_ours(const ByteBuffer& input, std::vector<Record>& records) {
    records.clear();
    MemoryReader reader(input);
    // The loop stops only at the end of the input. A record cut short returns false and leaves the
    // records already decoded in the vector.
    while (reader.tell() < reader.size()) {
        Record r;
        if (!read_int(reader, r.id, 4) || !read_int(reader, r.flags, 1) ||
            !read_string(reader, r.name)) {
            return false;
        }
        records.push_back(std::move(r));
    }
    return true;
}

// The reference parser: bounds-checked pointer walking and memcpy, for the
// lengths the sample uses (1 byte, or FE and 2 bytes).
bool decode_reference(const uint8_t* p, const uint8_t* end, std::vector<Record>& records) {
    records.clear();
    while (p < end) {
        Record r;
        // Six bytes is the smallest record header: 4 for id, 1 for flags and 1 for the length or
        // its marker.
        if (end - p < 6) {
            return false;
        }
        std::memcpy(&r.id, p, 4);
        r.flags = static_cast<int8_t>(p[4]);
        size_t length = p[5];
        p += 6;
        if (length == 0xFE) {
            if (end - p < 2) {
                return false;
            }
            length = static_cast<size_t>(p[0] | (p[1] << 8));
            p += 2;
        } else if (length >= 128) {
            return false;
        }
        // The remaining size is checked before the memcpy so that a stated length can never read
        // past end.
        if (static_cast<size_t>(end - p) < 2 * length) {
            return false;
        }
        r.name.resize(length);
        std::memcpy(r.name.data(), p, 2 * length);
        p += 2 * length;
        records.push_back(std::move(r));
    }
    return true;
}

const std::vector<Record>& records() {
    // The sample is built once on the first call and shared by all four benchmarks.
    static const std::vector<Record> sample = sample_records();
    return sample;
}

const std::vector<uint8_t>& encoded() {
    // Computed once. It aborts unless both encoders produce identical bytes, so the two decoders
    // always parse the same input.
    static const std::vector<uint8_t> bytes = [] {
        auto ours = encode_ours(records());
        if (ours != encode_reference(records())) {
            std::fprintf(stderr, "record_bench: the two encoders disagree\n");
            std::abort();
        }
        return ours;
    }();
    return bytes;
}

void encode_ours_bench(benchmark::State& state) {
    for (auto _ : state) {
        auto bytes = encode_ours(records());
        benchmark::DoNotOptimize(bytes.data());
    }
    // Both encoders report the same byte count, so their throughputs compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * encoded().size()));
}

void encode_reference_bench(benchmark::State& state) {
    for (auto _ : state) {
        auto bytes = encode_reference(records());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * encoded().size()));
}

void decode_ours_bench(benchmark::State& state) {
    const ByteBuffer input(static_cast<int>(encoded().size()), encoded().data());
    std::vector<Record> out;
    // clear() keeps this capacity, so pushing 1000 records never reallocates inside the timed
    // loop.
    out.reserve(1000);
    for (auto _ : state) {
        // The count check catches a decode that succeeds but yields the wrong number of records.
        if (!decode_ours(input, out) || out.size() != 1000) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * encoded().size()));
}

void decode_reference_bench(benchmark::State& state) {
    const auto& bytes = encoded();
    std::vector<Record> out;
    out.reserve(1000);
    for (auto _ : state) {
        if (!decode_reference(bytes.data(), bytes.data() + bytes.size(), out) ||
            out.size() != 1000) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(encode_ours_bench);
BENCHMARK(encode_reference_bench);
BENCHMARK(decode_ours_bench);
BENCHMARK(decode_reference_bench);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        // The names given here are the function names registered by the BENCHMARK lines above.
        reporter.print_ratio("encode", "encode_ours_bench", "encode_reference_bench",
                             "hand-written memcpy encoder");
        reporter.print_ratio("decode", "decode_ours_bench", "decode_reference_bench",
                             "hand-written memcpy parser");
    });
}

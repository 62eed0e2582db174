// Reads arbitrary bytes as the home screen's page file. The reader never
// crashes and never reads a page outside the ten-page limit; whatever it
// read (also the records before a defect) writes to bytes that read back
// whole to the same records.

#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/MemoryWriter.h"
#include "shell/pages/PageFile.h"

using namespace panemo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    std::vector<PageRecord> records;
    read_page_file(ByteBuffer(static_cast<int>(size), data), records);
    for (const PageRecord& record : records) {
        fuzz_check(record.page >= 0 && record.page < kMaxPages, "pages stay within the limit");
        item_for_record(record);
    }

    MemoryWriter writer;
    fuzz_check(write_page_file(writer, records), "memory takes every byte");
    std::vector<PageRecord> again;
    const ByteBuffer written(static_cast<int>(writer.bytes.size()), writer.bytes.data());
    fuzz_check(read_page_file(written, again) == PageFileRead::complete,
               "what was read and written reads back whole");
    fuzz_check(again == records, "the records read back equal");
    return 0;
}

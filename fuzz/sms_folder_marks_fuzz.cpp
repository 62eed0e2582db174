// Reads arbitrary bytes as the marks Pellow keeps beside its cache. The
// reader never crashes: it refuses the bytes, leaving every folder unknown,
// or reads marks that write back to the same bytes.

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "framework/foundation/io/MemoryWriter.h"
#include "sms/store/FolderMarks.h"

using namespace pellow;

namespace {

std::string written(const FolderMarks& marks) {
    MemoryWriter writer;
    fuzz_check(marks.write(writer), "memory takes every byte");
    return std::string(writer.bytes.begin(), writer.bytes.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) {
        return 0;
    }
    FolderMarks marks;
    const bool read = marks.read(ByteBuffer(static_cast<int>(size), data));
    for (int folder = 0; folder < kSmsFolderCount; ++folder) {
        const FolderMarks::Folder& mark = marks.folder(folder);
        fuzz_check(read || !mark.known(), "a refused file leaves every folder unknown");
        fuzz_check(mark.newest.size() <= static_cast<size_t>(FolderMarks::kNewest),
                   "at most the newest ids compared");
        fuzz_check(mark.known() || mark.newest.empty(), "an unknown folder has no ids");
        for (const ByteBuffer& id : mark.newest) {
            fuzz_check(!id.empty(), "every id has a byte");
        }
    }
    if (!read) {
        return 0;
    }
    const std::string bytes = written(marks);
    fuzz_check(bytes == std::string(reinterpret_cast<const char*>(data), size),
               "what was read writes back to the same bytes");
    FolderMarks again;
    fuzz_check(
        again.read(ByteBuffer(static_cast<int>(bytes.size()), bytes.data())) && again == marks,
        "what was written reads back equal");
    return 0;
}

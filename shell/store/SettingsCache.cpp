#include "shell/store/SettingsCache.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/AtomicFileWriter.h"
#include "framework/foundation/io/BufferedWriter.h"
#include "framework/foundation/io/MemoryReader.h"
#include "framework/foundation/io/RecordEncoding.h"
#include "framework/foundation/io/WholeFile.h"

namespace panemo {

namespace {

constexpr int kWriteBlock = 4096;
// Far beyond any phone's programs and applets: a larger file is not one of
// ours, and is not read into memory.
constexpr size_t kMaxBytes = 4u << 20;

}  // namespace

bool read_settings_cache(const ByteBuffer& bytes, IconCache& icons) {
    MemoryReader reader(bytes);
    int count = 0;
    if (!read_int(reader, count, 4)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        WString key;
        int index = 0;
        if (!read_string(reader, key) || !read_int(reader, index, 4)) {
            return false;
        }
        icons.set_index(key, index);
    }
    return true;
}

bool write_settings_cache(ByteWriter& writer, const IconCache& icons) {
    if (!write_int(writer, static_cast<int>(icons.index().size()), 4)) {
        return false;
    }
    for (const auto& [key, index] : icons.index()) {
        if (!write_string(writer, key) || !write_int(writer, index, 4)) {
            return false;
        }
    }
    return true;
}

bool load_settings_cache(IconCache& icons, WStringView path) {
    // A refused file is logged by the reader and, like any cache, replaced
    // whole at the next save: all it holds is made again by this run.
    const WholeFile file = read_whole_file(path, kMaxBytes);
    if (!file.read()) {
        return false;
    }
    return read_settings_cache(ByteBuffer(static_cast<int>(file.bytes.size()), file.bytes.data()),
                               icons);
}

bool save_settings_cache(const IconCache& icons, WStringView path) {
    AtomicFileWriter file(path);
    bool written = false;
    if (file.is_open()) {
        BufferedWriter writer(file, kWriteBlock);
        written = write_settings_cache(writer, icons) && writer.flush();
    }
    if (!written || !file.commit()) {
        log_stream() << "save_settings_cache failed: " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace panemo

/*
 * Reads and writes the marks file beside the cache: a version, the seal of the cache, then for
 * each folder its id count and newest ids. read parses the bytes strictly and forgets everything
 * at any defect or trailing byte. write emits the same layout, with an unknown folder written as
 * -1 and no ids. load keeps the marks only when their seal equals the one given, and save writes
 * through an AtomicFileWriter whose commit is reached only after every field was written.
 */
#include "sms/store/FolderMarks.h"

#include <algorithm>
#include <cstdint>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/AtomicFileWriter.h"
#include "framework/foundation/io/FileInfo.h"
#include "framework/foundation/io/MemoryReader.h"
#include "framework/foundation/io/RecordEncoding.h"
#include "framework/foundation/io/WholeFile.h"

namespace pellow {

namespace {

// Version 1 named no cache: its marks are not trusted.
constexpr int kVersion = 2;
// Four folders of four ids of some bytes each; anything much larger is no
// file of ours.
constexpr size_t kMaxBytes = 64 * 1024;

// One folder's record: a 4-byte count and a 2-byte number of newest ids. It is refused for a count
// below -1, more than kNewest ids, any id under an unknown count, or more ids than the count; for
// example, a count of 2 with 3 newest ids fails. Ids are appended, so the folder must start empty,
// which read's forget_all ensures.
bool read_folder(MemoryReader& reader, FolderMarks::Folder& folder) {
    int count = 0;
    int newest = 0;
    if (!read_int(reader, count, 4) || !read_int(reader, newest, 2) || count < -1 || newest < 0 ||
        newest > FolderMarks::kNewest || (count < 0 && newest > 0) ||
        (count >= 0 && newest > count)) {
        return false;
    }
    folder.count = count;
    for (int i = 0; i < newest; ++i) {
        int length = 0;
        // Each id has at least one byte, as write never stores an empty id.
        if (!read_int(reader, length, 2) || length < 1) {
            return false;
        }
        ByteBuffer id(length);
        // A short read means the file ended inside an id.
        if (read_fully(reader, id.data(), length) != length) {
            return false;
        }
        folder.newest.push_back(id);
    }
    return true;
}

}  // namespace

// std::equal with four iterators is false when the lists differ in length, so equal folders have
// the same count and the same ids in the same order.
bool FolderMarks::Folder::operator==(const Folder& other) const {
    return count == other.count &&
           std::equal(newest.begin(), newest.end(), other.newest.begin(), other.newest.end(),
                      [](const ByteBuffer& a, const ByteBuffer& b) {
                          return ByteBuffer::compare(a, b) == 0;
                      });
}

// Only the last kNewest ids are kept, but count is the full number: 10 ids keep those at rows 6 to
// 9, and 2 ids keep both.
void FolderMarks::set_scanned(int index, const std::vector<ByteBuffer>& ids) {
    Folder& folder = folders_[static_cast<size_t>(index)];
    folder.count = static_cast<int32_t>(ids.size());
    const size_t newest = std::min(ids.size(), static_cast<size_t>(kNewest));
    folder.newest.assign(ids.end() - static_cast<std::ptrdiff_t>(newest), ids.end());
}

bool FolderMarks::read(const ByteBuffer& bytes) {
    // Cleared first, so any failure below leaves every folder unknown and the seal default.
    forget_all();
    cache_ = CacheSeal();
    MemoryReader reader(bytes);
    int version = 0;
    int size = 0;
    int sum = 0;
    // Once good is false, the && skips every later folder.
    bool good = read_int(reader, version, 4) && version == kVersion && read_int(reader, size, 4) &&
                size >= 0 && read_int(reader, sum, 4);
    for (Folder& folder : folders_) {
        good = good && read_folder(reader, folder);
    }
    // Bytes left after the last folder also reject the file.
    if (!good || reader.tell() != reader.size()) {
        forget_all();
        return false;
    }
    // The seal is set only after the whole file has parsed.
    cache_ = CacheSeal{static_cast<uint64_t>(size), static_cast<uint32_t>(sum)};
    return true;
}

bool FolderMarks::write(ByteWriter& writer) const {
    // The size must fit the 4-byte field; the check comes before any write, so nothing is written
    // for a cache too large.
    if (cache_.size > static_cast<uint64_t>(INT32_MAX) || !write_int(writer, kVersion, 4) ||
        !write_int(writer, static_cast<int>(cache_.size), 4) ||
        !write_int(writer, static_cast<int>(cache_.sum), 4)) {
        return false;
    }
    for (const Folder& folder : folders_) {
        // An unknown folder is written with no ids, which keeps read's rule that a count of -1
        // carries none.
        const int newest = folder.known() ? static_cast<int>(folder.newest.size()) : 0;
        if (!write_int(writer, folder.known() ? folder.count : -1, 4) ||
            !write_int(writer, newest, 2)) {
            return false;
        }
        for (int i = 0; i < newest; ++i) {
            const ByteBuffer& id = folder.newest[static_cast<size_t>(i)];
            if (!write_int(writer, id.length(), 2) ||
                writer.write(id.bytes(), id.length()) != id.length()) {
                return false;
            }
        }
    }
    return true;
}

bool FolderMarks::load(const CacheSeal& cache, WStringView path) {
    forget_all();
    // The read is bounded by kMaxBytes, so an oversized file is never taken whole.
    WholeFile file = read_whole_file(path, kMaxBytes);
    if (!file.read() || !read(ByteBuffer(static_cast<int>(file.bytes.size()), file.bytes.data()))) {
        return false;
    }
    // Marks of another cache are dropped together with their seal.
    if (!(cache_ == cache)) {
        log_stream() << "load_marks: the marks are of another cache\n";
        forget_all();
        cache_ = CacheSeal();
        return false;
    }
    return true;
}

bool FolderMarks::save(WStringView path) const {
    AtomicFileWriter file(path);
    return file.is_open() && write(file) && file.commit();
}

// A missing file counts as removed.
bool FolderMarks::remove(WStringView path) {
    FileInfo file(path);
    return !file.exists() || file.remove();
}

}  // namespace pellow

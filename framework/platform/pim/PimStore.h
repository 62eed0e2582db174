#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/text/WString.h"

namespace platform {

// One property of an item as a batched read returns it, or as a writer
// gives it (flags kPropertyNotFound there clears the value).
struct PimValue {
    uint32_t id = 0;
    uint32_t flags = 0;
    // An int32, a flag (0 or 1), a file time or the oid, by the id's kind.
    int64_t number = 0;
    WString text;
};

enum class PimChangeKind : uint8_t { Created = 0, Deleted = 1, Changed = 2 };

// A row of the change log: what happened to which item of which folder.
struct PimChange {
    int64_t position = 0;
    PimChangeKind kind = PimChangeKind::Changed;
    uint32_t oid = 0;
    uint32_t folder = 0;
};

// The contacts and appointments of a device in <device>/pim.db. Items of
// both folders share one oid space; an oid is never given out twice, not
// even after its item was removed. Every write adds a row to the change log
// in its own transaction, so watchers in any process see every change.
// Several processes may read and write one store at once.
class PimStore {
public:
    // The store of the current device, opened on first use and reopened when
    // the process switches devices. Null when the database cannot be opened.
    static PimStore* current();
    // Opens (creating when missing) the database file.
    static std::unique_ptr<PimStore> open(const std::filesystem::path& file);
    static std::filesystem::path file_in(const std::filesystem::path& device_root) {
        return device_root / "pim.db";
    }
    ~PimStore();

    // One batched read: a value for every id, in the order asked, flagged
    // kPropertyNotFound where the item has none (also for ids the store does
    // not keep). False, out untouched, when the item does not exist.
    bool read(uint32_t oid, std::span<const uint32_t> ids, std::vector<PimValue>& out);
    // The folder of an item; 0 when it does not exist.
    uint32_t folder_of(uint32_t oid);
    uint32_t count(uint32_t folder);
    // The oid of item index (from 1) of the folder's stable order; 0 past
    // the end. Reading a whole folder goes through scan instead.
    uint32_t item_oid(uint32_t folder, uint32_t index);
    // The folder's items in their stable order (oid order) in one read
    // transaction: on_count gets the number of items, then visit each item
    // (index from 0) read as read() would; visit may stop the walk by
    // returning false.
    bool scan(uint32_t folder, std::span<const uint32_t> ids,
              const std::function<void(size_t count)>& on_count,
              const std::function<bool(size_t index, const std::vector<PimValue>& values)>& visit);
    // The photo's bytes in out, whose room is reused: a caller that keeps out
    // reads one photo after another without allocating once it has grown to
    // the largest. False when the item or its photo is missing.
    bool read_photo(uint32_t oid, std::vector<uint8_t>& out);

    // Writers. add returns the new oid, 0 on failure; the others are false
    // when the item does not exist. A photo given to add is written with the
    // item in the same transaction, so no reader sees the item without it.
    uint32_t add(uint32_t folder, std::span<const PimValue> values,
                 const std::vector<uint8_t>& photo = {});
    bool change(uint32_t oid, std::span<const PimValue> values);
    // Empty bytes remove the photo.
    bool set_photo(uint32_t oid, const std::vector<uint8_t>& bytes);
    bool remove(uint32_t oid);

    // The position of the latest change (0 before the first).
    int64_t log_position();
    // Changes after a position, oldest first (at most a few hundred a call).
    std::vector<PimChange> changes_after(int64_t position);

private:
    struct Impl;
    explicit PimStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform

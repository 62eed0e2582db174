#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"
#include "sms/conversations/Message.h"
#include "sms/store/CacheSeal.h"

namespace pellow {

// What the conversations of the cache were made from: per SMS folder, its
// number of entry ids and its newest ids (the last in folder order) when it
// was last scanned whole. Entry ids are never reused and a message put into
// a folder goes to its end, so a folder that got a message since shows it
// among its newest ids, and one that only lost messages has fewer; a folder
// with the same count and the same newest ids holds what it held then, and
// a start need not read its other ids. (Only a message that left a folder
// and came back to it as one of its newest could hide a change; the store
// moves messages one way only, from the Outbox to Sent Items.)
//
// Kept in a file beside the cache, written after it and removed before it is
// replaced. The marks also name the seal of the cache they describe (its
// size and checksum, see CacheSeal): marks are trusted only beside that very
// cache, not beside one that was cut short or put back from elsewhere, even
// when that one reads as a whole cache.
//
//     version       4 bytes, 2
//     cache size    4 bytes, at least 0
//     cache sum     4 bytes
//     per folder (Inbox, Sent Items, Drafts, Outbox):
//         count     4 bytes; -1 when the folder was not scanned whole
//         newest    2 bytes, 0 to kNewest (0 with a count of -1, at most
//                   the count otherwise)
//         newest times: id length (2 bytes, at least 1), the id's bytes,
//                   oldest first
//
// and nothing after. Any defect, marks of another cache, or marks of the
// first version (which named no cache) leave every folder unknown, which
// costs one whole scan of each.
class FolderMarks {
public:
    static constexpr const char16_t* kPath = u"%app_path%/cache.folders";
    // How many of a folder's last ids are compared.
    static constexpr int kNewest = 4;

    struct Folder {
        int32_t count = -1;  // -1: unknown
        std::vector<ByteBuffer> newest;

        bool known() const { return count >= 0; }
        bool operator==(const Folder& other) const;
    };

    const Folder& folder(int index) const { return folders_[static_cast<size_t>(index)]; }
    // The folder as scanned whole: its count and all its ids in folder
    // order (the last kNewest are kept).
    void set_scanned(int index, const std::vector<ByteBuffer>& ids);
    void forget(int index) { folders_[static_cast<size_t>(index)] = Folder(); }
    void forget_all() { folders_ = {}; }
    // The cache the marks describe.
    const CacheSeal& cache() const { return cache_; }
    void set_cache(const CacheSeal& cache) { cache_ = cache; }
    bool operator==(const FolderMarks& other) const {
        return cache_ == other.cache_ && folders_ == other.folders_;
    }

    // False at the first defect, every folder then unknown.
    bool read(const ByteBuffer& bytes);
    // False, writing nothing, for a cache too large to be named.
    bool write(ByteWriter& writer) const;

    // The marks of the file when they describe the cache of that seal; a
    // missing or unreadable file, or one of another cache, leaves every
    // folder unknown.
    bool load(const CacheSeal& cache, WStringView path = kPath);
    bool save(WStringView path = kPath) const;
    static bool remove(WStringView path = kPath);

private:
    CacheSeal cache_;
    std::array<Folder, kSmsFolderCount> folders_;
};

}  // namespace pellow

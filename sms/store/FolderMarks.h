#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"
#include "sms/conversations/Message.h"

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
// replaced, so that marks never describe another cache than the one there:
//
//     version       4 bytes, 1
//     per folder (Inbox, Sent Items, Drafts, Outbox):
//         count     4 bytes; -1 when the folder was not scanned whole
//         newest    2 bytes, 0 to kNewest (0 with a count of -1, at most
//                   the count otherwise)
//         newest times: id length (2 bytes, at least 1), the id's bytes,
//                   oldest first
//
// and nothing after. Any defect leaves every folder unknown, which costs one
// whole scan of each.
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
    bool operator==(const FolderMarks& other) const { return folders_ == other.folders_; }

    // False at the first defect, every folder then unknown.
    bool read(const ByteBuffer& bytes);
    bool write(ByteWriter& writer) const;

    // A missing or unreadable file leaves every folder unknown.
    bool load(WStringView path = kPath);
    bool save(WStringView path = kPath) const;
    static bool remove(WStringView path = kPath);

private:
    std::array<Folder, kSmsFolderCount> folders_;
};

}  // namespace pellow

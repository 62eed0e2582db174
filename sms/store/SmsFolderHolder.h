#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/mapi/MapiFolder.h"
#include "framework/foundation/mapi/MapiStore.h"
#include "sms/PellowNamespace.h"

namespace pellow {

// One open folder of the SMS store and the window of its contents table last
// read: entry ids are fetched a thousand rows at a time, so a scan of a
// folder costs one table query per thousand messages.
class SmsFolderHolder {
public:
    static constexpr int kWindowRows = 1000;

    SmsFolderHolder() = default;
    SmsFolderHolder(const SmsFolderHolder&) = delete;
    SmsFolderHolder& operator=(const SmsFolderHolder&) = delete;

    // Opens the folder whose entry id the store gives under `property`
    // (logged and left closed on failure).
    void open(MapiStore& store, uint32_t property);
    MapiFolder* folder() const { return folder_.get(); }

    // The folder's number of messages; nothing when it cannot be read.
    std::optional<int> length();
    // The entry id of row `index`, from the window when it lies inside, else
    // from a new window starting at `index`; empty on failure.
    ByteBuffer id(int index);
    // Drops the window, so that the next id is read from the folder as it is
    // now and not from rows fetched before it changed.
    void forget_window();

private:
    // Where a row's id lies in window_bytes_; a negative length for a row
    // without one.
    struct IdPlace {
        int offset = 0;
        int length = -1;
    };

    bool fetch_window(int index);

    std::unique_ptr<MapiFolder> folder_;
    // The ids of the window's rows, one after the other in one buffer: the
    // ids handed out are views of it, so a scan of a folder does not
    // allocate for each of its messages.
    ByteBuffer window_bytes_;
    std::vector<IdPlace> window_ids_;
    int window_start_ = 0;
};

}  // namespace pellow

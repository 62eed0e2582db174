#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "framework/platform/icons/IconImage.h"

namespace platform {

// An icon as programs pass it around: a number, 0 for none. It fits the
// 32-bit icon field of the records that carry icons between programs and
// the system.
using IconHandle = uint32_t;

// The one owner of the process's icons. Every icon is created here and must
// be destroyed here by whoever was handed its handle; the count of live icons
// shows a leak. Handles count up and are not given out again before the
// count wraps, so a destroyed handle stays dead. Drawing code borrows the picture through find: the
// picture lives on while borrowed, even when its handle is destroyed meanwhile.
class IconTable {
public:
    static IconTable& instance();

    // A new handle for the picture; 0 for a null picture.
    IconHandle create(std::unique_ptr<IconImage> image);
    // False for 0, an unknown handle or one destroyed already.
    bool destroy(IconHandle handle);
    std::shared_ptr<const IconImage> find(IconHandle handle) const;

    size_t live_count() const;
    uint64_t created_count() const;
    uint64_t destroyed_count() const;

private:
    IconTable() = default;

    mutable std::mutex mutex_;
    std::map<IconHandle, std::shared_ptr<const IconImage>> icons_;
    IconHandle last_{0};
    uint64_t created_{0};
    uint64_t destroyed_{0};
};

}  // namespace platform

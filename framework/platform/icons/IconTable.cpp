/*
 * Keeps the process's icons in one map behind a mutex, with nonzero handles from a wrapping
 * counter. find hands out shared ownership, so a picture outlives destroy while it is borrowed.
 */
#include "framework/platform/icons/IconTable.h"

namespace platform {

IconTable& IconTable::instance() {
    static IconTable table;
    return table;
}

IconHandle IconTable::create(std::unique_ptr<IconImage> image) {
    if (!image) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    // 2^32 icons in one process would be needed before a number came round;
    // even then a live one is skipped.
    do {
        ++last_;
    } while (last_ == 0 || icons_.count(last_) != 0);
    icons_.emplace(last_, std::move(image));
    ++created_;
    return last_;
}

bool IconTable::destroy(IconHandle handle) {
    std::lock_guard lock(mutex_);
    // erase returns 0 for an unknown handle, so destroyed_ counts only real destroys.
    if (icons_.erase(handle) == 0) {
        return false;
    }
    ++destroyed_;
    return true;
}

std::shared_ptr<const IconImage> IconTable::find(IconHandle handle) const {
    std::lock_guard lock(mutex_);
    const auto it = icons_.find(handle);
    return it == icons_.end() ? nullptr : it->second;
}

size_t IconTable::live_count() const {
    std::lock_guard lock(mutex_);
    return icons_.size();
}

uint64_t IconTable::created_count() const {
    std::lock_guard lock(mutex_);
    return created_;
}

uint64_t IconTable::destroyed_count() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

}  // namespace platform

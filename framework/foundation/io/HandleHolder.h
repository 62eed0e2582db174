#pragma once

#include <dirent.h>
#include <unistd.h>

namespace foundation {

// Closes a file descriptor when it goes away; -1 holds nothing.
class HandleHolder {
public:
    explicit HandleHolder(int handle = -1) : handle_(handle) {}
    ~HandleHolder() { reset(); }
    HandleHolder(const HandleHolder&) = delete;
    HandleHolder& operator=(const HandleHolder&) = delete;

    int get() const { return handle_; }
    void reset(int handle = -1) {
        if (handle_ != -1) {
            ::close(handle_);
        }
        handle_ = handle;
    }

private:
    int handle_{-1};
};

// Closes a folder listing when it goes away.
class FindHandleHolder {
public:
    explicit FindHandleHolder(DIR* handle = nullptr) : handle_(handle) {}
    ~FindHandleHolder() {
        if (handle_) {
            closedir(handle_);
        }
    }
    FindHandleHolder(const FindHandleHolder&) = delete;
    FindHandleHolder& operator=(const FindHandleHolder&) = delete;

    DIR* get() const { return handle_; }

private:
    DIR* handle_{nullptr};
};

}  // namespace foundation

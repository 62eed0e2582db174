#pragma once

#include <cstdint>

namespace foundation {

// The phone's error codes, which callers compare and log, for the host's
// errno values.
enum : uint32_t {
    kErrorSuccess = 0,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorAccessDenied = 5,
    kErrorNotEnoughMemory = 8,
    kErrorWriteProtect = 19,
    kErrorHandleDiskFull = 39,
    kErrorDiskFull = 112,
    kErrorInvalidName = 123,
    kErrorDirNotEmpty = 145,
    kErrorAlreadyExists = 183,
    kErrorGenFailure = 31,
};

uint32_t system_error_from_errno(int error);

}  // namespace foundation

/*
 * Maps POSIX errno values onto the program's system error codes. Several errno values share one
 * code, such as the four that mean access denied. Any value not listed becomes the general failure
 * code, and 0 means success.
 */
#include "framework/foundation/core/SystemError.h"

#include <cerrno>

namespace foundation {

uint32_t system_error_from_errno(int error) {
    switch (error) {
        case 0:
            return kErrorSuccess;
        case ENOENT:
            return kErrorFileNotFound;
        case ENOTDIR:
            return kErrorPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY:
            return kErrorAccessDenied;
        case ENOMEM:
            return kErrorNotEnoughMemory;
        case EROFS:
            return kErrorWriteProtect;
        case ENOSPC:
        case EDQUOT:
            return kErrorDiskFull;
        case ENAMETOOLONG:
        case EINVAL:
            return kErrorInvalidName;
        case ENOTEMPTY:
            return kErrorDirNotEmpty;
        case EEXIST:
            return kErrorAlreadyExists;
        default:
            return kErrorGenFailure;
    }
}

}  // namespace foundation

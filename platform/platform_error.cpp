// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

// Turns errno values into exceptions: errnoError takes its number from errorNumberFromErrno and
// puts the caller's words before the system's text, so a catcher can branch on the number alone.
PlatformError::PlatformError(int number, const std::string& detail)
    : std::runtime_error(detail), m_number(number) {}

// Several errno values share one number, so the errno cannot be got back from it; one not listed,
// such as EISDIR, becomes kPathFileAccessError.
int errorNumberFromErrno(int errnoValue) noexcept {
    switch (errnoValue) {
        // A drive or device that is not ready, or has gone away.
        case ENOMEDIUM:
        case ENXIO:
        case ENODEV:
        case ESTALE:
        case ENOTCONN:
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ENETDOWN:
        case ENETUNREACH:
        case ENOLINK:
        // A failed read or write counts as a lost device too, so isDeviceUnavailable() is true for
        // it.
        case EIO:
            return kDeviceUnavailable;
        case ENOENT:
            return kFileNotFound;
        case EEXIST:
        case ENOTEMPTY:
            return kFileAlreadyExists;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kDiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return kPermissionDenied;
        case ENAMETOOLONG:
        case EILSEQ:
            return kBadFileName;
        case ENOTDIR:
            return kPathNotFound;
        case EOVERFLOW:
        case ERANGE:
            return kOverflow;
        default:
            return kPathFileAccessError;
    }
}

// For example, ENOSPC with "delete" gives number 61 and a detail of "delete: " followed by the
// strerror text.
PlatformError errnoError(int errnoValue, const std::string& what) {
    return PlatformError(errorNumberFromErrno(errnoValue), what + ": " + std::strerror(errnoValue));
}

}  // namespace platform

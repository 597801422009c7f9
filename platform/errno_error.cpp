// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errno_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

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
        case EIO:
        // A mount whose daemon or connection has gone: a FUSE daemon killed mid-write (exFAT,
        // seen as ECONNABORTED), an ssh session dropped, a share that stopped answering.
        case ECONNABORTED:
        case ECONNRESET:
        case ECONNREFUSED:
        case ETIMEDOUT:
        case ESHUTDOWN:
        case EREMOTEIO:
            return engine::kDeviceUnavailable;
        case ENOENT:
            return engine::kFileNotFound;
        case EEXIST:
        case ENOTEMPTY:
            return engine::kFileAlreadyExists;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return engine::kDiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return engine::kPermissionDenied;
        case ENAMETOOLONG:
        case EILSEQ:
            return engine::kBadFileName;
        case ENOTDIR:
            return engine::kPathNotFound;
        case EOVERFLOW:
        case ERANGE:
            return engine::kOverflow;
        default:
            return engine::kPathFileAccessError;
    }
}

bool isNotKept(int errnoValue) noexcept {
    return errnoValue == ENOSYS || errnoValue == EOPNOTSUPP || errnoValue == ENOTSUP;
}

// The value comes in as a parameter, so building the text cannot change which error is reported.
engine::PlatformError errnoError(int errnoValue, const std::string& what) {
    return engine::PlatformError(errorNumberFromErrno(errnoValue),
                                 what + ": " + std::strerror(errnoValue));
}

}  // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// The platform's error numbers that this program produces. Only kDeviceUnavailable changes what
/// the user is shown; the others are kept for a note or a debugger.
enum ErrorNumber : int {
    kOverflow = 6,
    kBadFileName = 52,
    kFileNotFound = 53,
    kFileAlreadyExists = 58,
    kDiskFull = 61,
    kDeviceUnavailable = 68,
    kPermissionDenied = 70,
    kPathFileAccessError = 75,
    kPathNotFound = 76,
};

/// Every failure of a platform operation. Carries the platform's error number and the system's
/// own detail (the errno text and what was being done), which is never shown in place of the
/// program's own messages.
class PlatformError : public std::runtime_error {
public:
    PlatformError(int number, const std::string& detail);

    int number() const noexcept { return m_number; }
    bool isDeviceUnavailable() const noexcept { return m_number == kDeviceUnavailable; }

private:
    int m_number;
};

/// The platform's error number for an errno value.
int errorNumberFromErrno(int errnoValue) noexcept;

/// A PlatformError for errnoValue, its detail naming what failed (`what`) and the errno text.
PlatformError errnoError(int errnoValue, const std::string& what);

}  // namespace platform

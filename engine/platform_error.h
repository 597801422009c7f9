// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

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
    PlatformError(int number, const std::string& detail)
        : std::runtime_error(detail), m_number(number) {}

    int number() const noexcept { return m_number; }
    bool isDeviceUnavailable() const noexcept { return m_number == kDeviceUnavailable; }

private:
    int m_number;
};

}  // namespace engine

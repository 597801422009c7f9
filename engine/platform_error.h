// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/failure_cause.h"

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
/// program's own messages, and what is known of the cause for the user: the failure message's
/// details. Whoever knows more on the way out (which file) adds it to cause().
class PlatformError : public std::runtime_error {
public:
    PlatformError(int number, const std::string& detail, FailureCause cause = {})
        : std::runtime_error(detail), m_number(number), m_cause(std::move(cause)) {}

    int number() const noexcept { return m_number; }
    bool isDeviceUnavailable() const noexcept { return m_number == kDeviceUnavailable; }

    const FailureCause& cause() const noexcept { return m_cause; }
    FailureCause& cause() noexcept { return m_cause; }

private:
    int m_number;
    FailureCause m_cause;
};

}  // namespace engine

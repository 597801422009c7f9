// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errno_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Each of these numbers must set the device-unavailable mark, whatever the operation was.
TEST(PlatformError, DevicesThatAreNotReadyOrGoneAreDeviceUnavailable) {
    for (int e : {ENOMEDIUM, ENXIO, ENODEV, ESTALE, ENOTCONN, EHOSTDOWN, EHOSTUNREACH, ENETDOWN,
                  ENETUNREACH, ENOLINK, EIO, ECONNABORTED, ECONNRESET, ECONNREFUSED, ETIMEDOUT,
                  ESHUTDOWN, EREMOTEIO}) {
        SCOPED_TRACE(e);
        EXPECT_TRUE(platform::errnoError(e, "open").isDeviceUnavailable());
    }
}

// The counterpart of the test above: these errors get a specific engine number and must not be
// taken for a lost device.
TEST(PlatformError, OrdinaryFailuresKeepThePlatformsNumbers) {
    struct Case {
        int errnoValue;
        int number;
    };
    // Different errno values may share a number: EACCES and EROFS both become kPermissionDenied.
    const Case cases[] = {
        {ENOENT, engine::kFileNotFound},    {EEXIST, engine::kFileAlreadyExists},
        {ENOSPC, engine::kDiskFull},        {EACCES, engine::kPermissionDenied},
        {EROFS, engine::kPermissionDenied}, {ENAMETOOLONG, engine::kBadFileName},
        {ENOTDIR, engine::kPathNotFound},   {EBUSY, engine::kPathFileAccessError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errnoValue);
        const engine::PlatformError error = platform::errnoError(c.errnoValue, "copy");
        EXPECT_EQ(error.number(), c.number);
        EXPECT_FALSE(error.isDeviceUnavailable());
        // The operation's name passed to errnoError must appear in the message, followed by a
        // colon and a space.
        EXPECT_NE(std::string(error.what()).find("copy: "), std::string::npos);
    }
}

}  // namespace

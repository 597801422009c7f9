// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "engine/platform_error.h"

namespace testing_support {

/// The number of the PlatformError that `call` throws, or 0 when it succeeds.
inline int errorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const engine::PlatformError& error) {
        return error.number();
    }
    return 0;
}

}  // namespace testing_support

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace testing_support {

/// A mount a test needs, or why this machine cannot make it.
template <typename Mount>
struct MountAttempt {
    std::unique_ptr<Mount> mount;
    std::string whyNot;  ///< empty when mounted
};

/// Mounts a `Mount` made from `arguments`. What its constructor throws becomes `whyNot`, for the
/// test to skip with: mounts need root, /dev/fuse and a machine that allows them.
template <typename Mount, typename... Arguments>
MountAttempt<Mount> tryToMount(Arguments&&... arguments) {
    try {
        return {std::make_unique<Mount>(std::forward<Arguments>(arguments)...), {}};
    } catch (const std::exception& error) {
        return {nullptr, error.what()};
    }
}

}  // namespace testing_support

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/file_identity.h"

namespace platform {

/// The identities of a list of names, looked up on a thread of their own while the caller goes
/// on with other work that changes nothing (the pass's plan, before its record is written).
/// What take() hands back is what identifyEach() would have said when start() was called.
class IdentityLookAhead {
public:
    IdentityLookAhead() = default;
    ~IdentityLookAhead() { drop(); }
    IdentityLookAhead(const IdentityLookAhead&) = delete;
    IdentityLookAhead& operator=(const IdentityLookAhead&) = delete;

    /// Starts looking up `names` in the folder open as `dirFd`, which must stay open until
    /// take() or drop(). Without a thread to be had, nothing is looked up ahead.
    void start(int dirFd, std::vector<std::string> names);

    /// The identities of `names`, each of which must be one of the started ones, in their order;
    /// nothing when none were started, some are not among them, or a look-up failed (asked
    /// again, the failure is met again). Ends the look-ahead either way.
    std::optional<std::vector<std::optional<engine::FileIdentity>>> take(
        const std::vector<std::string>& names);

    /// Waits for the look-ups under way to end, keeping what they found.
    void finish() noexcept;

    /// Waits for the look-ups under way and forgets them: the folder is about to change.
    void drop() noexcept;

private:
    std::jthread m_thread;
    std::vector<std::string> m_names;
    std::vector<std::optional<engine::FileIdentity>> m_found;
    std::unordered_map<std::string_view, std::size_t> m_index;  ///< into m_names
    bool m_failed = false;
};

}  // namespace platform

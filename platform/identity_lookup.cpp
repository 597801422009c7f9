// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/identity_lookup.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <system_error>
#include <thread>

#include "platform/errno_error.h"

namespace platform {

namespace {

// Below this many names a thread costs more to start than it saves.
constexpr std::size_t kNamesPerThread = 1024;
constexpr std::size_t kMostThreads = 8;

std::int64_t nanoseconds(const struct timespec& time) {
    // Widened before multiplying, so the product is computed in 64 bits: 2 s and 5 ns give
    // 2'000'000'005.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Looks up names [begin, end); the first failure's errno goes to `error`, its index to `failed`.
void lookUp(int dirFd, const std::vector<std::string>& names, std::size_t begin, std::size_t end,
            std::vector<std::optional<engine::FileIdentity>>& found, int& error,
            std::size_t& failed) {
    // Each call writes only to its own range of `found`, which is already at full size, so the
    // threads need no lock. A free name (ENOENT) leaves its element empty and the loop goes on.
    for (std::size_t i = begin; i < end; ++i) {
        struct stat st;
        if (::fstatat(dirFd, names[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            found[i] = identityOf(st);
        } else if (errno != ENOENT) {
            error = errno;
            failed = i;
            return;
        }
    }
}

}  // namespace

engine::FileIdentity identityOf(const struct stat& st) {
    return {.device = static_cast<std::uint64_t>(st.st_dev),
            .inode = static_cast<std::uint64_t>(st.st_ino),
            .size = static_cast<std::int64_t>(st.st_size),
            .modified = nanoseconds(st.st_mtim),
            .changed = nanoseconds(st.st_ctim)};
}

std::vector<std::optional<engine::FileIdentity>> identifyEach(
    int dirFd, const std::vector<std::string>& names) {
    std::vector<std::optional<engine::FileIdentity>> found(names.size());
    // With eight processors, 500 names give 0, raised to 1 part; 5000 give 4; 100,000 give 97, cut
    // to 8. hardware_concurrency() may return 0, and the inner max then keeps the upper bound from
    // falling below the lower one, which clamp requires.
    const std::size_t parts = std::clamp<std::size_t>(
        names.size() / kNamesPerThread, 1,
        std::min<std::size_t>(kMostThreads, std::max(1U, std::thread::hardware_concurrency())));
    std::vector<int> errors(parts, 0);
    std::vector<std::size_t> failed(parts, 0);
    const auto part = [&](std::size_t k) {
        // Neighbouring ranges share a bound, so no name is skipped or looked up twice: 4000 names
        // in 3 parts split at 1333 and 2666.
        lookUp(dirFd, names, names.size() * k / parts, names.size() * (k + 1) / parts, found,
               errors[k], failed[k]);
    };
    // Declared after the vectors that the threads write to, so it is destroyed, and the threads
    // joined, before those go, even when an exception leaves the function.
    std::vector<std::jthread> threads;
    std::size_t k = 1;
    try {
        for (; k < parts; ++k) {
            threads.emplace_back(part, k);
        }
    } catch (const std::system_error&) {
        // No thread to be had (a process limit): this one does the rest.
        for (; k < parts; ++k) {
            part(k);
        }
    }
    part(0);
    threads.clear();  // joins them
    // Results are read only after the join. Parts are in list order and each stops at its first
    // failure, so the error thrown is for the earliest failing name, whichever thread met one
    // first.
    for (std::size_t p = 0; p < parts; ++p) {
        if (errors[p] != 0) {
            throw errnoError(errors[p], "identify: " + names[failed[p]]);
        }
    }
    return found;
}

}  // namespace platform

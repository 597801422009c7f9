// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/descriptor_limit.h"

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>

namespace platform {

void raiseDescriptorLimit(unsigned long most) noexcept {
    const rlim_t enough = most;
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return;
    }
    // A process may raise its soft limit only as far as its hard one, so a hard limit of 4096 caps
    // a request for 65536 at 4096.
    const rlim_t wanted =
        limit.rlim_max == RLIM_INFINITY ? enough : std::min(limit.rlim_max, enough);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

namespace {

// The descriptors open in this process now, or a generous guess where /proc is not there.
long long openDescriptors() noexcept {
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds == nullptr) {
        return 64;
    }
    // The count runs three high: it takes in the entries "." and ".." and the descriptor opendir
    // itself holds.
    long long open = 0;
    while (::readdir(fds) != nullptr) {
        ++open;
    }
    ::closedir(fds);
    return open;
}

}  // namespace

DescriptorShare shareDescriptors(std::size_t mostWaiting, std::size_t mostAhead) noexcept {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return {};
    }
    constexpr long long kSpare = 64;
    constexpr long long kEachAhead = 2;
    const long long aheadDescriptors = kEachAhead * static_cast<long long>(mostAhead);
    // This goes negative when the open descriptors and the spare ones exceed the limit; the clamps
    // below then give one waiting and none ahead.
    const long long free =
        limit.rlim_cur == RLIM_INFINITY
            ? static_cast<long long>(mostWaiting) + aheadDescriptors
            : static_cast<long long>(limit.rlim_cur) - openDescriptors() - kSpare;
    // With a limit of 1024, 10 counted open, mostWaiting 1024 and mostAhead 64, free is 950, ahead
    // 118 and the share 832 waiting, 59 ahead.
    const long long ahead = std::clamp<long long>(free / 8, 0, aheadDescriptors);
    // mostWaiting must be at least 1, as std::clamp needs its bounds in order.
    return {.waiting = static_cast<std::size_t>(
                std::clamp<long long>(free - ahead, 1, static_cast<long long>(mostWaiting))),
            .ahead = static_cast<std::size_t>(ahead / kEachAhead)};
}

}  // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/descriptor_limit.h"

#include <sys/resource.h>

#include <algorithm>

namespace platform {

// Lifts the soft limit on open descriptors to the smaller of `most` and the hard limit, so a hard
// limit of 4,096 gives 4,096; failures are ignored and leave the old limit.
void raiseDescriptorLimit(unsigned long most) noexcept {
    const rlim_t enough = most;
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return;
    }
    const rlim_t wanted =
        limit.rlim_max == RLIM_INFINITY ? enough : std::min(limit.rlim_max, enough);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace platform

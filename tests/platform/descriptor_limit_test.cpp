// SPDX-License-Identifier: GPL-3.0-or-later
// The program lets itself open as many files as its hard limit allows, up to a number it sets,
// and never lowers a limit it was given.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/descriptor_limit.h"
#include "tests/support/child_process.h"

namespace {

using testing_support::ChildChecks;

TEST(DescriptorLimit, IsRaisedToTheHardLimitUpToEnoughAndNeverLowered) {
    // Small limits, within any hard limit this process may have: it may lower one, not raise it.
    struct Case {
        rlim_t soft;
        rlim_t hard;
        unsigned long enough;
        rlim_t raisedTo;
    };
    constexpr Case kCases[] = {
        {16, 32, 64, 32},
        {16, 64, 48, 48},
        {40, 64, 32, 40},
        {64, 64, 64, 64},
    };
    for (const Case& row : kCases) {
        const std::string name = "soft " + std::to_string(row.soft) + ", hard " +
                                 std::to_string(row.hard) + ", enough " +
                                 std::to_string(row.enough);
        SCOPED_TRACE(name);
        // The limits must not outlive the case.
        testing_support::expectChildPassed(
            testing_support::inChildProcess([&] {
                const struct rlimit given = {.rlim_cur = row.soft, .rlim_max = row.hard};
                if (::setrlimit(RLIMIT_NOFILE, &given) != 0) {
                    return testing_support::kCannotSetUp;
                }
                platform::raiseDescriptorLimit(row.enough);
                ChildChecks checks;
                checks.setCase(name.c_str());
                struct rlimit now;
                checks.expect(::getrlimit(RLIMIT_NOFILE, &now) == 0, "the limit read");
                checks.expect(now.rlim_cur == row.raisedTo, "the soft limit raised as far",
                              std::to_string(now.rlim_cur) + "\n");
                checks.expect(now.rlim_max == row.hard, "the hard limit as it was");
                return checks.failures();
            }),
            "needs a hard limit on open files of 64 at least");
    }
}

}  // namespace

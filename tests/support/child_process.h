// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

#include "tests/support/contents_difference.h"
#include "tests/support/must_run.h"

namespace testing_support {

/// Collects the failed expectations of code that runs in a child process, where GoogleTest's
/// own assertions cannot report to the parent.
class ChildChecks {
public:
    /// Names the case that the following checks belong to, for their failure messages.
    void setCase(const char* name) { m_case = name; }
    /// Counts a failure when not `ok`, saying what was expected and, when given, what was found.
    void expect(bool ok, const char* what, const std::string& found = {}) {
        if (!ok) {
            std::fprintf(stderr, "child, %s: expected %s\n%s", m_case, what, found.c_str());
            ++m_failures;
        }
    }
    /// Expects a folder that held `found` to hold one of `wanted`; a failure shows what it held
    /// against each.
    void expectContents(const Contents& found, std::initializer_list<Contents> wanted,
                        const char* what) {
        std::string differences;
        for (const Contents& one : wanted) {
            if (found == one) {
                return;
            }
            differences += contentsDifference(found, one);
        }
        expect(false, what, differences);
    }
    int failures() const { return m_failures; }

private:
    const char* m_case = "setup";
    int m_failures = 0;
};

/// What became of a body run in a child.
enum class ChildOutcome {
    kPassed,
    kFailed,
    kNotPossible,  ///< this process may not make the child it asked for (not root, or confined)
};

/// What a body returns when this machine does not let it set up what it needs (a mount it may
/// not make, for instance); the test is then skipped.
constexpr int kCannotSetUp = -1;

/// Runs `body` in a forked child, for changes that must not outlive it (limits of the process,
/// signal dispositions). The body returns how many of its checks failed, or kCannotSetUp.
ChildOutcome inChildProcess(const std::function<int()>& body);

/// Runs `body` in a forked child that has its own private mount namespace, so that the mounts it
/// makes (a small tmpfs, a read-only bind mount) vanish with it and no one else sees them. The
/// body returns how many of its checks failed, or kCannotSetUp.
ChildOutcome inPrivateMountNamespace(const std::function<int()>& body);

/// The uid and gid that asOrdinaryUser runs as: the traditional "nobody".
constexpr unsigned kOrdinaryUser = 65534;

/// Runs `body` in a forked child that has given up root for kOrdinaryUser, with none of root's
/// privileges left. The body returns how many of its checks failed, or kCannotSetUp.
ChildOutcome asOrdinaryUser(const std::function<int()>& body);

/// Passes the current test when the child passed, skips it when the child could not be made,
/// saying what it would have needed.
inline void expectChildPassed(
    ChildOutcome outcome,
    const char* needs = "needs root and a machine that lets it mount, or give root up") {
    if (outcome == ChildOutcome::kNotPossible) {
        ZURARIO_SKIP("SKIPPED, NOT RUN: " << needs);
    }
    EXPECT_EQ(outcome, ChildOutcome::kPassed) << "see the child's lines above";
}

}  // namespace testing_support

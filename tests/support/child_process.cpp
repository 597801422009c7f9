// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/child_process.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>

namespace testing_support {

namespace {

// Runs a test body in a forked child and turns the way the child ends into a ChildOutcome. The
// public functions differ only in the preparation they hand to inChild, which runs in the child
// before the body. Status 77 carries "not possible" to the parent, whether the preparation failed
// or the body returned kCannotSetUp.
constexpr int kNotPossibleStatus = 77;

// Forks; the child makes itself what `prepare` says (returning false when it cannot), runs the
// body and reports through its exit status.
ChildOutcome inChild(bool (*prepare)(), const std::function<int()>& body) {
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return ChildOutcome::kFailed;
    }
    if (child == 0) {
        if (!prepare()) {
            ::_exit(kNotPossibleStatus);
        }
        // Stays 1 when the body throws, so an exception counts as a failure.
        int failures = 1;
        try {
            failures = body();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "child: %s\n", error.what());
        }
        // _exit flushes no streams and runs no exit handlers, so the child's messages must be
        // flushed here.
        std::fflush(nullptr);
        ::_exit(failures == kCannotSetUp ? kNotPossibleStatus : failures == 0 ? 0 : 1);
    }
    int status = 0;
    // A child ended by a signal has no exit status and counts as failed.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return ChildOutcome::kFailed;
    }
    switch (WEXITSTATUS(status)) {
        case 0:
            return ChildOutcome::kPassed;
        case kNotPossibleStatus:
            return ChildOutcome::kNotPossible;
        default:
            return ChildOutcome::kFailed;
    }
}

bool makePrivateMountNamespace() {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool becomeOrdinaryUser() {
    // The groups go before the uid: once root is given up, the process may no longer change them.
    return ::geteuid() == 0 && ::setgroups(0, nullptr) == 0 &&
           ::setresgid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0 &&
           ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0;
}

}  // namespace

ChildOutcome inChildProcess(const std::function<int()>& body) {
    return inChild([] { return true; }, body);
}

ChildOutcome inPrivateMountNamespace(const std::function<int()>& body) {
    return inChild(makePrivateMountNamespace, body);
}

ChildOutcome asOrdinaryUser(const std::function<int()>& body) {
    return inChild(becomeOrdinaryUser, body);
}

}  // namespace testing_support

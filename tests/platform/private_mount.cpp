/*
 * Forks a child, detaches its mounts from the parent's, runs the body there and turns the child's
 * exit status into a ChildOutcome.
 */
#include "private_mount.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>

namespace testing_support {

namespace {

constexpr int kNoNamespaceStatus = 77;

}  // namespace

ChildOutcome inPrivateMountNamespace(const std::function<int()>& body) {
    // Output still buffered at the fork would otherwise be printed by both processes.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return ChildOutcome::kFailed;
    }
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            ::_exit(kNoNamespaceStatus);
        }
        // Starts at 1 so that a body that throws counts as failed.
        int failures = 1;
        try {
            failures = body();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "child: %s\n", error.what());
        }
        std::fflush(nullptr);
        ::_exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return ChildOutcome::kFailed;
    }
    switch (WEXITSTATUS(status)) {
        case 0:
            return ChildOutcome::kPassed;
        case kNoNamespaceStatus:
            return ChildOutcome::kNoNamespace;
        default:
            return ChildOutcome::kFailed;
    }
}

}  // namespace testing_support

#pragma once

#include <cstdio>
#include <functional>

namespace testing_support {

/// Collects the failed expectations of code that runs in a child process, where GoogleTest's
/// own assertions cannot report to the parent.
class ChildChecks {
public:
    /// Names the case that the following checks belong to, for their failure messages.
    void setCase(const char* name) { m_case = name; }
    void expect(bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "child, %s: expected %s\n", m_case, what);
            ++m_failures;
        }
    }
    int failures() const { return m_failures; }

private:
    const char* m_case = "setup";
    int m_failures = 0;
};

/// What became of a body run by inPrivateMountNamespace.
enum class ChildOutcome {
    kPassed,
    kFailed,
    kNoNamespace,  ///< this process may not make a mount namespace (not root, or confined)
};

/// Runs `body` in a forked child that has its own private mount namespace, so that the mounts it
/// makes (a small tmpfs, a read-only bind mount) vanish with it and no one else sees them. The
/// body returns how many of its checks failed.
ChildOutcome inPrivateMountNamespace(const std::function<int()>& body);

}  // namespace testing_support

// SPDX-License-Identifier: GPL-3.0-or-later
// The limits a user's shell may set on the program: few file descriptors, a largest file size.
// Each case runs in a child, whose limits die with it.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/platform_error.h"
#include "platform/posix_file_operations.h"
#include "tests/faults/modes.h"
#include "tests/faults/whole_files.h"
#include "tests/support/child_process.h"
#include "tests/support/numbered.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/pass_run.h"
#include "tests/support/temp_folder.h"

namespace {

using faults::Mode;
using testing_support::ChildChecks;
using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::patternBytes;
using testing_support::TempFolder;

// Runs the pass in `mode` over `files` (name and bytes, in list order) in a fresh folder, in the
// child, after `limit` has been applied; checks its message and the folder it leaves.
struct LimitedRun {
    Mode mode;
    std::vector<std::pair<std::string, std::string>> files;
    bool finishes;
    Contents expected;
};

// A soft limit set for the pass, and what it was before.
struct Limit {
    int resource = -1;  ///< -1 when it could not be set
    rlimit before{};
};

// UndefinedBehaviorSanitizer needs a pipe of its own the first time it checks the type behind a
// virtual call; a pass that selects nothing, a session that looks a name up ahead, and a delete of
// a name that is not there let it check every type the pass will meet while descriptors are still
// to be had.
void warmUp(const JpgRequest& inputs, engine::FileSystem& files) {
    JpgRequest nothingSelected = inputs;
    nothingSelected.selectedNames.clear();
    testing_support::runPass(nothingSelected, files);
    // A session that looks a name up ahead starts the look-up's thread.
    static_cast<void>(files.beginPass(inputs.folder, {"not there"}, nullptr));
    try {
        files.deleteFile(inputs.folder, "not there");
    } catch (const engine::PlatformError&) {
    }
}

void check(ChildChecks& checks, const LimitedRun& run, const std::function<Limit()>& limit) {
    TempFolder folder;
    TempFolder links;
    JpgRequest inputs;
    inputs.folder = folder.path();
    Contents before;
    for (const auto& [name, bytes] : run.files) {
        folder.write(name, bytes);
        inputs.selectedNames.push_back(name);
        before[name] = bytes;
    }
    faults::prepare(run.mode, inputs, links.path());
    platform::PosixFileOperations files;
    warmUp(inputs, files);
    const Limit lifted = limit();
    checks.expect(lifted.resource >= 0, "the limit to be set");

    const testing_support::PassRun result = testing_support::runPass(inputs, files);

    // The checks themselves need what the pass was refused.
    checks.expect(::setrlimit(lifted.resource, &lifted.before) == 0, "the limit to be lifted");

    checks.expect(run.finishes ? result.finished() : result.failed(),
                  run.finishes ? "the pass to finish" : "the general failure message");
    const Contents after = folder.contents();
    checks.expectContents(after, {run.expected}, "the folder to hold exactly what was expected");
    for (const std::string& problem : faults::wholenessProblems(
             before, faults::numberedRenames(inputs.selectedNames, 1, "", "jpg"), after)) {
        checks.expect(false, problem.c_str());
    }
}

Limit setLimit(int resource, rlim_t value) {
    Limit set;
    if (::getrlimit(resource, &set.before) == 0) {
        const rlimit soft{value, set.before.rlim_max};
        set.resource = ::setrlimit(resource, &soft) == 0 ? resource : -1;
    }
    return set;
}

// Only standard input, output and error stay open, so that `spare` is exactly how many more
// descriptors the pass may have open at once.
Limit allowDescriptors(rlim_t spare) {
    ::closefrom(3);
    return setLimit(RLIMIT_NOFILE, 3 + spare);
}

TEST(ProcessLimits, FewFileDescriptorsFailCleanlyAndNoneLeaks) {
    // A copy holds the folder, the source and the copy open at once, and then, in the literal
    // order, the folder twice to flush it; a rename needs only the folder.
    struct Case {
        rlim_t spare;
        Mode mode;
        bool finishes;
    };
    const Case cases[] = {
        {3, Mode::kKeep, true},  {1, Mode::kMove, true},        {3, Mode::kMoveLinked, true},
        {2, Mode::kKeep, false}, {2, Mode::kMoveLinked, false}, {0, Mode::kKeep, false},
        {0, Mode::kMove, false}, {0, Mode::kMoveLinked, false},
    };
    for (const Case& c : cases) {
        const std::string name =
            std::to_string(c.spare) + " spare descriptors, " + faults::nameOf(c.mode);
        SCOPED_TRACE(name);
        LimitedRun run{c.mode, {}, c.finishes, {}};
        // Many files, so that a descriptor leaked per file runs out before the pass ends.
        for (int i = 0; i < 40; ++i) {
            const std::string bytes = testing_support::numbered("file ", i);
            run.files.emplace_back(testing_support::numbered("f", i), bytes);
            if (c.finishes) {
                run.expected[std::to_string(i + 1) + ".jpg"] = bytes;
            }
            if (!c.finishes || c.mode == Mode::kKeep) {
                run.expected[testing_support::numbered("f", i)] = bytes;
            }
        }
        testing_support::expectChildPassed(testing_support::inChildProcess([&] {
            ChildChecks checks;
            checks.setCase(name.c_str());
            check(checks, run, [&] { return allowDescriptors(c.spare); });
            return checks.failures();
        }));
    }
}

TEST(ProcessLimits, AFileTooLargeForTheLimitStopsThePassAtThatFile) {
    constexpr rlim_t kLimit = 64 * 1024;
    const std::string atLimit = patternBytes(kLimit);
    const std::string tooLarge = patternBytes(kLimit + 1);
    // A write past the limit raises SIGXFSZ, which ends a program that does not ignore it; either
    // way the copy fails as a full disk does and the program lives on.
    for (const bool ignoreSignal : {false, true}) {
        for (const Mode mode : faults::kModes) {
            const std::string name = std::string(faults::nameOf(mode)) +
                                     (ignoreSignal ? ", SIGXFSZ ignored" : ", SIGXFSZ by default");
            SCOPED_TRACE(name);
            LimitedRun run{mode, {{"a", atLimit}, {"b", tooLarge}, {"c", "small"}}, false, {}};
            if (mode == Mode::kMove) {
                // A rename writes no data, so the limit never comes into it.
                run.finishes = true;
                run.expected = {{"1.jpg", atLimit}, {"2.jpg", tooLarge}, {"3.jpg", "small"}};
            } else {
                run.expected = {{"1.jpg", atLimit}, {"b", tooLarge}, {"c", "small"}};
                if (mode == Mode::kKeep) {
                    run.expected["a"] = atLimit;
                }
            }
            testing_support::expectChildPassed(testing_support::inChildProcess([&] {
                ChildChecks checks;
                checks.setCase(name.c_str());
                ::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
                check(checks, run, [&] { return setLimit(RLIMIT_FSIZE, kLimit); });
                return checks.failures();
            }));
        }
    }
}

}  // namespace

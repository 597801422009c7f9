// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, its pass started with 実行 in the main window on a slow FUSE file system
// that holds it part way (inside a copy, after a few renames, inside a cycle with a file
// parked), killed there with SIGKILL, then started again as a user starts it: the question
// about the pass cut short comes first, and Return (元に戻す) gives back the folder byte for byte
// and name for name, the same files under the same names; そのまま leaves every file whole under
// its old or its new name. Either way no temporary and no hidden copy is left, and no record.
//
// Both runs are the program itself (zurario as built, main() and all), driven through its
// windows by window_driver, loaded with LD_PRELOAD; the file system runs in this process, in a
// mount namespace of its own that the programs share.
#include <link.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/rename_plan.h"
#include "tests/faults/pass_runner_process.h"
#include "tests/faults/whole_files.h"
#include "tests/support/contents_difference.h"
#include "tests/support/mount_attempt.h"
#include "tests/support/must_run.h"
#include "tests/support/pausing_file_system.h"
#include "tests/support/private_state_home.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using faults::PassRunnerProcess;
using testing_support::Contents;
using testing_support::PausingFileSystem;
using testing_support::TempFolder;

bool g_privateMounts = false;

enum class Answer { kReturn, kLeaveAsItIs };

/// Where the file system holds the pass for the kill.
enum class HeldAt {
    kInsideACopy,   ///< after `count` bytes read through the mount
    kAfterRenames,  ///< after `count` renames
    kInsideACycle,  ///< after `count` renames, the first of them the park of a file
};

struct Case {
    const char* name;
    bool keep;
    std::vector<std::string> files;
    std::size_t size;
    HeldAt heldAt;
    long long count;
    Answer answer;
};

constexpr std::size_t kMiB = 1 << 20;

const Case kCases[] = {
    // Half way through the third file's copy: the first two copied (on a file system without
    // O_TMPFILE, not both named yet: hidden copies), the third part written.
    {"KeepTickedInsideACopy", true, faults::namesNumbered("f%d.dat", 1, 4), kMiB,
     HeldAt::kInsideACopy, 5 * kMiB / 2, Answer::kReturn},
    {"KeepTickedInsideACopyLeftAsItIs", true, faults::namesNumbered("f%d.dat", 1, 4), kMiB,
     HeldAt::kInsideACopy, 5 * kMiB / 2, Answer::kLeaveAsItIs},
    {"KeepNotTickedAfterThreeRenames", false, faults::namesNumbered("f%d.dat", 1, 8), 8192,
     HeldAt::kAfterRenames, 3, Answer::kReturn},
    {"KeepNotTickedAfterThreeRenamesLeftAsItIs", false, faults::namesNumbered("f%d.dat", 1, 8),
     8192, HeldAt::kAfterRenames, 3, Answer::kLeaveAsItIs},
    // n1.dat … n12.dat in the list's order (n1, n10, n11, n12, n2, …) numbered from 1: all but
    // n1 move round one cycle, which parks one file under ズラリオ作業中_… first. Held after the
    // park and four moves. Left as it is, the parked file's old and new names are both taken
    // by files of its cycle: the cycle is taken back.
    {"CycleWithAFileParked", false, faults::namesNumbered("n%d.dat", 1, 12), 8192,
     HeldAt::kInsideACycle, 5, Answer::kReturn},
    {"CycleWithAFileParkedLeftAsItIs", false, faults::namesNumbered("n%d.dat", 1, 12), 8192,
     HeldAt::kInsideACycle, 5, Answer::kLeaveAsItIs},
};

void PrintTo(const Case& test, std::ostream* out) {
    *out << test.name;
}

/// A folder as its files are: each name with its bytes and its inode.
struct Folder {
    Contents contents;
    std::map<std::string, ino_t> inodes;
};

Folder read(const std::string& path) {
    // A file the FUSE library shows under a stand-in name while it is still open elsewhere
    // goes once the kernel has sent its release, a moment after the program that held it ends.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (;;) {
        Folder folder;
        bool standIn = false;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            const std::string name = entry.path().filename();
            standIn = standIn || name.starts_with(".fuse_hidden");
            std::ifstream file(entry.path(), std::ios::binary);
            folder.contents[name].assign(std::istreambuf_iterator<char>(file), {});
            struct stat status = {};
            ::lstat(entry.path().c_str(), &status);
            folder.inodes[name] = status.st_ino;
        }
        if (!standIn || std::chrono::steady_clock::now() > deadline) {
            return folder;
        }
        std::this_thread::sleep_for(50ms);
    }
}

std::string namesOf(const Contents& contents) {
    std::string names;
    for (const auto& [name, bytes] : contents) {
        names += (names.empty() ? "" : ", ") + testing_support::printable(name);
    }
    return names;
}

std::vector<std::string> recordsIn(const TempFolder& state) {
    std::vector<std::string> records;
    if (state.exists("zurario")) {
        for (const std::string& name : state.entries("zurario")) {
            records.push_back(name);
        }
    }
    return records;
}

// The sanitizers' runtime must come first among the libraries a sanitized program loads: where
// this test is built with them, so is the program, and the runtime goes before the driver.
std::string sanitizerRuntime() {
    std::string found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("/libasan.so") != std::string::npos) {
                *static_cast<std::string*>(data) = name;
            }
            return 0;
        },
        &found);
    return found;
}

/// The program started on `folder`, driven as `drive` says, its record kept in `state`.
std::unique_ptr<PassRunnerProcess> startProgram(const std::string& folder, const std::string& drive,
                                                const TempFolder& state) {
    const std::string runtime = sanitizerRuntime();
    return std::make_unique<PassRunnerProcess>(
        std::vector<std::string>{ZURARIO, folder},
        std::vector<std::string>{
            "LD_PRELOAD=" + (runtime.empty() ? "" : runtime + ":") + WINDOW_DRIVER,
            "ZURARIO_TEST_DRIVE=" + drive, "XDG_STATE_HOME=" + state.path(),
            "QT_QPA_PLATFORM=offscreen"});
}

/// What the program said, up to its end.
std::vector<std::string> linesToTheEnd(PassRunnerProcess& program) {
    std::vector<std::string> lines;
    for (std::string line = program.readLine(); !line.empty(); line = program.readLine()) {
        lines.push_back(line);
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

/// Lets the file system's held calls go before the program is waited for, whichever way the
/// test leaves: a program held in a FUSE call ends only once the call has been answered.
struct ReleaseOnLeaving {
    PausingFileSystem& fs;
    ~ReleaseOnLeaving() { fs.release(); }
};

class RestartAfterKill : public testing::TestWithParam<Case> {};

TEST_P(RestartAfterKill, TheFolderIsPutRight) {
    const Case& test = GetParam();
    if (!g_privateMounts) {
        ZURARIO_SKIP("needs root and a private mount namespace to mount a FUSE file system");
    }
    auto attempt = testing_support::tryToMount<PausingFileSystem>();
    if (attempt.mount == nullptr) {
        ZURARIO_SKIP(attempt.whyNot);
    }
    PausingFileSystem& fs = *attempt.mount;
    const std::string backing = fs.backing();
    for (std::size_t i = 0; i < test.files.size(); ++i) {
        const std::string bytes = testing_support::patternBytes(test.size + i * 97).substr(i);
        std::ofstream(backing + "/" + test.files[i], std::ios::binary) << bytes;
    }
    const Folder before = read(backing);
    ASSERT_EQ(before.contents.size(), test.files.size());
    const TempFolder state;

    if (test.heldAt == HeldAt::kInsideACopy) {
        fs.holdAfter(test.count);
    } else {
        fs.holdRenamesAfter(static_cast<int>(test.count));
    }
    Folder killedAt;
    {
        const auto first =
            startProgram(fs.mountPoint(), test.keep ? "number-keep" : "number-move", state);
        const ReleaseOnLeaving release{fs};
        ASSERT_EQ(first->readLine(), "window");
        ASSERT_EQ(first->readLine(), "selected " + std::to_string(test.files.size()));
        ASSERT_EQ(first->readLine(), "pass");
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (!fs.waitForHeldCall(100ms)) {
            ASSERT_FALSE(first->ended()) << "the program ended before its pass was held";
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the pass was never held";
        }
        killedAt = read(backing);
        ASSERT_EQ(recordsIn(state).size(), 1u) << "no record of the pass before it was held";
        first->sendKill();
        fs.release();
        const int status = first->wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    // The kill landed where this case says.
    const Folder afterKill = read(backing);
    const std::string temporary = engine::kTemporaryPrefix;
    int parked = 0;
    int renamed = 0;
    int partCopies = 0;
    for (const auto& [name, bytes] : killedAt.contents) {
        parked += name.starts_with(temporary) ? 1 : 0;
        renamed += before.contents.contains(name) && before.contents.at(name) == bytes ? 0 : 1;
        for (const auto& [oldName, old] : before.contents) {
            partCopies += !bytes.empty() && bytes.size() < old.size() && old.starts_with(bytes);
        }
    }
    switch (test.heldAt) {
        case HeldAt::kInsideACopy:
            EXPECT_EQ(partCopies, 1)
                << "held with no copy part made: " << namesOf(killedAt.contents);
            break;
        case HeldAt::kAfterRenames:
            EXPECT_EQ(renamed, test.count) << namesOf(killedAt.contents);
            break;
        case HeldAt::kInsideACycle:
            EXPECT_EQ(parked, 1) << "held with no file parked: " << namesOf(killedAt.contents);
            EXPECT_EQ(renamed, test.count) << namesOf(killedAt.contents);
            break;
    }
    std::printf("killed with %s\n", namesOf(afterKill.contents).c_str());
    ASSERT_EQ(recordsIn(state).size(), 1u) << "the killed program left no record";

    // Started again: the question first, answered as a user answers it.
    const auto second = startProgram(
        fs.mountPoint(), test.answer == Answer::kReturn ? "answer-return" : "answer-leave", state);
    const std::vector<std::string> said = linesToTheEnd(*second);
    const int status = second->wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    const std::vector<std::string> expected{"window", "box 確認", "focus 元に戻す", "box 作業完了",
                                            "closing"};
    EXPECT_EQ(said, expected) << joined(said);

    const Folder after = read(backing);
    if (test.answer == Answer::kReturn) {
        EXPECT_TRUE(after.contents == before.contents)
            << testing_support::contentsDifference(after.contents, before.contents);
        EXPECT_EQ(after.inodes, before.inodes) << "a file is not the one it was";
    } else {
        std::vector<std::string> listed = test.files;
        std::sort(listed.begin(), listed.end());
        for (const std::string& problem : faults::wholenessProblems(
                 before.contents, faults::numberedRenames(listed, 1, "n", "dat"), after.contents)) {
            ADD_FAILURE() << problem;
        }
        if (test.keep) {
            // The old files untouched beside whichever copies were whole.
            for (const auto& [name, bytes] : before.contents) {
                EXPECT_TRUE(after.contents.contains(name) && after.contents.at(name) == bytes &&
                            after.inodes.at(name) == before.inodes.at(name))
                    << name << " is not the file it was";
            }
        } else {
            EXPECT_EQ(after.contents.size(), before.contents.size()) << namesOf(after.contents);
            // With no file parked there is nothing to put right: the folder stays as the kill
            // left it.
            if (std::none_of(
                    afterKill.contents.begin(), afterKill.contents.end(),
                    [&](const auto& entry) { return entry.first.starts_with(temporary); })) {
                EXPECT_TRUE(after.contents == afterKill.contents)
                    << testing_support::contentsDifference(after.contents, afterKill.contents);
            }
            // Only renamed: each file's bytes are still in its own inode.
            std::map<std::string, ino_t> inodeOfBytes;
            for (const auto& [name, bytes] : before.contents) {
                inodeOfBytes[bytes] = before.inodes.at(name);
            }
            for (const auto& [name, bytes] : after.contents) {
                EXPECT_EQ(after.inodes.at(name), inodeOfBytes[bytes]) << name << " is another file";
            }
        }
    }
    EXPECT_EQ(recordsIn(state), std::vector<std::string>()) << "a record is left";
}

INSTANTIATE_TEST_SUITE_P(KilledThenStartedAgain, RestartAfterKill, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace

int main(int argc, char** argv) {
    const testing_support::PrivateStateHome stateHome;
    // Before any thread starts: a mount namespace can only be entered by a process alone.
    g_privateMounts = PausingFileSystem::enterPrivateMountNamespace();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

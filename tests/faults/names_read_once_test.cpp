// SPDX-License-Identifier: GPL-3.0-or-later
// The pass reads the names of a folder that compares names byte for byte once, before its first
// change, and looks its new names up there. A name another program takes after that read is
// still never replaced: the call that gives it refuses, and the pass stops there.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/posix_file_operations.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/pass_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/watched_file_operations.h"

namespace {

using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::TempFolder;

// The real file operations; before the pass's first change, `beforeFirstChange` runs once.
class FirstChangeWatch final : public testing_support::WatchedFileOperations {
public:
    std::function<void()> beforeFirstChange;

private:
    void beforeChange() override {
        if (beforeFirstChange) {
            std::exchange(beforeFirstChange, nullptr)();
        }
    }
};

// Another program creating `path` with `bytes`, exclusively, as an editor saving a new file.
void createInAnotherProcess(const std::string& path, const std::string& bytes) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) ==
                                            static_cast<ssize_t>(bytes.size());
        ::_exit(written && ::close(fd) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(NamesReadOnce, ANameTakenAfterTheReadIsRefusedWhereItIsGiven) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep ticked" : "keep not ticked");
        TempFolder folder;
        JpgRequest inputs;
        inputs.folder = folder.path();
        inputs.keepOldFiles = keep;
        Contents expected;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            folder.write(name, name);
            inputs.selectedNames.push_back(name);
            expected[name] = name;
        }
        FirstChangeWatch files;
        files.beforeFirstChange = [&] { createInAnotherProcess(folder.pathOf("2.jpg"), "theirs"); };

        const testing_support::PassRun run = testing_support::runPass(inputs, files);

        EXPECT_TRUE(run.failed());
        // a.jpg was numbered before the pass met the taken name; b.jpg and c.jpg are as they were.
        expected["1.jpg"] = "a.jpg";
        if (!keep) {
            expected.erase("a.jpg");
        }
        expected["2.jpg"] = "theirs";
        EXPECT_EQ(folder.contents(), expected);
    }
}

// After the pass's first change the names read are not the folder's any more: a look-up then,
// as an undo or a second plan in the same pass would make, asks the folder itself.
TEST(NamesReadOnce, LookUpsAfterAChangeSeeTheFolderAsItIsNow) {
    TempFolder folder;
    folder.write("a.jpg", "A");
    platform::PosixFileOperations plain;
    const std::unique_ptr<engine::PassSession> pass = plain.beginPass(folder.path(), {}, nullptr);
    engine::FileOperations& files = pass->files();
    ASSERT_EQ(files.letterCaseIn(folder.path(), "a.jpg"), engine::LetterCase::kDistinct);
    EXPECT_FALSE(files.nameExists(folder.path(), "theirs.jpg"));
    EXPECT_FALSE(files.nameExists(folder.path(), "1.jpg"));
    createInAnotherProcess(folder.pathOf("theirs.jpg"), "theirs");

    files.copyThenDelete(folder.path(), {.source = "a.jpg", .target = "1.jpg"});

    EXPECT_TRUE(files.nameExists(folder.path(), "theirs.jpg"));
    EXPECT_TRUE(files.nameExists(folder.path(), "1.jpg"));
    EXPECT_FALSE(files.nameExists(folder.path(), "a.jpg"));
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The folder a pass works in is opened once for the whole pass and closed when it ends, however
// it ends: no descriptor outlives the pass, so no drive is kept busy by the program afterwards.
#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/pass.h"
#include "platform/posix_file_operations.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::JpgRequest;
using testing_support::MessageLog;
using testing_support::TempFolder;

/// The folders this process has open, by the paths /proc gives their descriptors.
int descriptorsOn(const std::string& folder) {
    int count = 0;
    DIR* fds = ::opendir("/proc/self/fd");
    while (const dirent* entry = ::readdir(fds)) {
        char link[300];
        char target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%s", entry->d_name);
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        if (n > 0) {
            target[n] = '\0';
            count += folder == target ? 1 : 0;
        }
    }
    ::closedir(fds);
    return count;
}

TEST(PassFolder, IsOpenedOnceForThePassAndClosedAtItsEnd) {
    TempFolder folder;
    folder.write("a", "one");
    folder.write("b", "two");
    platform::PosixFileOperations plain;
    {
        const std::unique_ptr<engine::PassSession> session =
            plain.beginPass(folder.path(), {}, nullptr);
        engine::FileOperations& files = session->files();
        EXPECT_EQ(descriptorsOn(folder.path()), 1);
        files.copyFile(folder.path(), {.source = "a", .target = "c"});
        files.copyThenDelete(folder.path(), {.source = "b", .target = "d"});
        EXPECT_TRUE(files.nameExists(folder.path(), "d"));
        session->commit();
        EXPECT_EQ(descriptorsOn(folder.path()), 1) << "each call opened the folder again";
    }
    EXPECT_EQ(descriptorsOn(folder.path()), 0);
    EXPECT_EQ(folder.contents(),
              (testing_support::Contents{{"a", "one"}, {"c", "one"}, {"d", "two"}}));
}

// A finished pass, one that fails part way (its second old file is a pipe) and one that fails
// before its first file (its new names are too long for the file system): none leaves the
// folder open.
TEST(PassFolder, NoPassLeavesItOpen) {
    struct Case {
        const char* what;
        std::string after;
        bool pipe;
        bool finishes;
    };
    const Case cases[] = {
        {"finished", "", false, true},
        {"failed part way", "", true, false},
        {"failed before any file", std::string(300, 'x'), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        JpgRequest inputs;
        inputs.folder = folder.path();
        for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"}) {
            if (c.pipe && name == std::string("p2.jpg")) {
                ASSERT_EQ(::mkfifo(folder.pathOf(name).c_str(), 0644), 0);
            } else {
                folder.write(name, name);
            }
            inputs.selectedNames.push_back(name);
        }
        inputs.parts.textBefore.push_back('n');
        inputs.parts.textAfter = c.after;
        platform::PosixFileOperations files;
        MessageLog log;
        engine::runPass(inputs, files, log, [] {});
        EXPECT_EQ(log.shown,
                  std::vector<testing_support::Shown>{c.finishes ? testing_support::kFinished
                                                                 : testing_support::kFailed});
        EXPECT_EQ(descriptorsOn(folder.path()), 0);
    }
}

}  // namespace

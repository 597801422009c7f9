// SPDX-License-Identifier: GPL-3.0-or-later
// The record's file: where it lives, who may read it, its lock, and what a start finds of the
// records that programs no longer running left.
#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/pass_record.h"
#include "platform/unique_fd.h"
#include "tests/support/private_state_home.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::TempFolder;

std::string recordText(const std::string& folder, bool finished) {
    engine::PassRecord record;
    record.folder = folder;
    record.steps = {{engine::PassRecord::Step::Kind::kMove, "a", "b", {1, 2, 3, 4, 5}}};
    record.finished = finished;
    return engine::formatRecord(record);
}

bool lockedByAnother(const std::string& path) {
    const platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return fd.valid() && ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

TEST(RecordFile, LivesUnderTheStateHomeForItsUserAloneAndIsHeldLocked) {
    TempFolder home;
    const testing_support::KeptVariable keptHome("HOME");
    const testing_support::KeptVariable keptStateHome("XDG_STATE_HOME");
    ::setenv("XDG_STATE_HOME", home.pathOf("state").c_str(), 1);
    EXPECT_EQ(platform::RecordFile::defaultFolder(), home.pathOf("state") + "/zurario");
    ::setenv("XDG_STATE_HOME", "relative/is/ignored", 1);
    ::setenv("HOME", home.path().c_str(), 1);
    EXPECT_EQ(platform::RecordFile::defaultFolder(), home.path() + "/.local/state/zurario");
    ::unsetenv("XDG_STATE_HOME");

    platform::RecordFile file(platform::RecordFile::defaultFolder());
    EXPECT_FALSE(home.exists(".local")) << "nothing is made before the first save";
    file.save(recordText("/photos", false));
    const std::string path = file.path();
    ASSERT_FALSE(path.empty());
    for (const char* folder : {".local/state", ".local/state/zurario"}) {
        EXPECT_EQ(home.status(folder).st_mode & 07777, 0700u) << folder;
    }
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(lockedByAnother(path));
    EXPECT_TRUE(platform::abandonedRecords(platform::RecordFile::defaultFolder()).empty())
        << "a record held by a running program is not abandoned";

    // The next pass replaces the record in the same file; finishing sets its mark.
    file.save(recordText("/other", false));
    file.amend(engine::kFinishedMarkOffset, engine::kFinishedMark);
    platform::UniqueFd reader(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string text(4096, '\0');
    text.resize(static_cast<std::size_t>(::read(reader.get(), text.data(), text.size())));
    EXPECT_EQ(text, recordText("/other", true));

    file.remove();
    EXPECT_EQ(::access(path.c_str(), F_OK), -1);
    EXPECT_EQ(home.entries(".local/state/zurario"), std::set<std::string>{});
}

// Two programs at once each have a record of their own; once a program is gone, its unfinished
// record is what a start finds, and its finished or torn ones are cleared away.
TEST(RecordFile, AStartFindsOnlyTheUnfinishedRecordsOfProgramsNoLongerRunning) {
    TempFolder state;
    const std::string folder = state.pathOf("zurario");
    std::string crashed;
    {
        platform::RecordFile first(folder);
        platform::RecordFile second(folder);
        first.save(recordText("/cut-short", false));
        second.save(recordText("/running", false));
        EXPECT_NE(first.path(), second.path());
        crashed = first.path();
        // `first` goes as a crash leaves it: closed, not removed.
        const auto held = platform::abandonedRecords(folder);
        EXPECT_TRUE(held.empty());
        {
            platform::RecordFile done(folder);
            done.save(recordText("/finished", true));
        }
        {
            platform::RecordFile torn(folder);
            torn.save(recordText("/torn", false).substr(0, 30));
        }
    }
    const auto found = platform::abandonedRecords(folder);
    ASSERT_EQ(found.size(), 2u);  // the two unfinished ones, now that nothing holds them
    std::set<std::string> folders;
    for (const auto& record : found) {
        folders.insert(record.record.folder);
    }
    EXPECT_EQ(folders, (std::set<std::string>{"/cut-short", "/running"}));
    EXPECT_EQ(state.entries("zurario").size(), 2u) << "the finished and the torn ones removed";
    EXPECT_TRUE(platform::abandonedRecords(folder).empty())
        << "records being put right by one start are not another start's";
    platform::removeRecord(crashed);
}

TEST(RecordFile, ARecordLetGoUnhandledIsFoundAgain) {
    TempFolder state;
    const std::string folder = state.pathOf("zurario");
    {
        platform::RecordFile crashed(folder);
        crashed.save(recordText("/cut-short", false));
    }
    EXPECT_EQ(platform::abandonedRecords(folder).size(), 1u);
    EXPECT_EQ(platform::abandonedRecords(folder).size(), 1u);
}

}  // namespace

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
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

    // The next pass replaces the record; finishing sets its mark.
    file.save(recordText("/other", false));
    EXPECT_EQ(::access(path.c_str(), F_OK), -1) << "the last record goes once the next is whole";
    file.amend(engine::kFinishedMarkOffset, engine::kFinishedMark);
    platform::UniqueFd reader(::open(file.path().c_str(), O_RDONLY | O_CLOEXEC));
    std::string text(4096, '\0');
    text.resize(static_cast<std::size_t>(::read(reader.get(), text.data(), text.size())));
    EXPECT_EQ(text, recordText("/other", true));

    EXPECT_EQ(home.entries(".local/state/zurario").size(), 1u) << "the last record replaced";

    const std::string last = file.path();
    file.remove();
    EXPECT_EQ(::access(last.c_str(), F_OK), -1);
    EXPECT_EQ(home.entries(".local/state/zurario"), std::set<std::string>{});
}

// Two programs at once each have a record of their own; once a program is gone, its unfinished
// record is what a start finds, and its finished ones are cleared away.
TEST(RecordFile, AStartFindsOnlyTheUnfinishedRecordsOfProgramsNoLongerRunning) {
    TempFolder state;
    const std::string folder = state.pathOf("zurario");
    {
        platform::RecordFile first(folder);
        platform::RecordFile second(folder);
        first.save(recordText("/cut-short", false));
        second.save(recordText("/running", false));
        EXPECT_NE(first.path(), second.path());
        // `first` goes as a crash leaves it: closed, not removed.
        const auto held = platform::recordsLeftBehind(folder);
        EXPECT_TRUE(held.abandoned.empty());
        EXPECT_TRUE(held.damaged.empty());
        {
            platform::RecordFile done(folder);
            done.save(recordText("/finished", false));
            done.amend(engine::kFinishedMarkOffset, engine::kFinishedMark);
        }
    }
    const auto found = platform::recordsLeftBehind(folder);
    ASSERT_EQ(found.abandoned.size(), 2u);  // the two unfinished ones, now that nothing holds them
    EXPECT_TRUE(found.damaged.empty()) << "a record marked finished passes its check";
    std::set<std::string> folders;
    for (const auto& record : found.abandoned) {
        folders.insert(record.record.folder);
    }
    EXPECT_EQ(folders, (std::set<std::string>{"/cut-short", "/running"}));
    EXPECT_EQ(state.entries("zurario").size(), 2u) << "the finished one removed";
    EXPECT_TRUE(platform::abandonedRecords(folder).empty())
        << "records being put right by one start are not another start's";
    for (const auto& record : found.abandoned) {
        platform::removeRecord(record);
    }
    EXPECT_EQ(state.entries("zurario"), std::set<std::string>{});
}

// What a program ended in the middle of writing (a record's name is given only once it is
// whole) goes unread and untold: its pass never began. A record under its own name was whole
// when written; cut short or changed since, it is kept aside, told about once, never taken for
// a pass and never removed.
TEST(RecordFile, ARecordDamagedSinceItWasWrittenIsKeptAsideAndToldAbout) {
    engine::PassRecord pass;
    pass.folder = "/photos/2026";
    pass.keepOldFiles = true;
    for (int i = 0; i < 3; ++i) {
        const std::string name = std::to_string(i);
        pass.steps.push_back({engine::PassRecord::Step::Kind::kCopy,
                              name + ".jpg",
                              "n" + name + ".jpg",
                              {1, 2, 3, 4, 5}});
    }
    const std::string text = engine::formatRecord(pass);
    const std::size_t folderLineEnd = text.find('\n', text.find("\nfolder ") + 1);
    struct Damage {
        std::string name;
        std::string bytes;
        std::optional<std::string> folder;  ///< what a start should say it was about
    };
    std::vector<Damage> damages;
    for (std::size_t length = 0; length < text.size(); ++length) {
        damages.push_back({"cut-" + std::to_string(length), text.substr(0, length),
                           length > folderLineEnd ? std::optional(pass.folder) : std::nullopt});
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::string flipped = text;
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
        damages.push_back({"flip-" + std::to_string(at), flipped, {}});
    }
    std::string scattered = text;  // a hundred bytes here and there
    for (std::size_t i = 0; i < 100; ++i) {
        scattered[(i * 7919) % scattered.size()] = static_cast<char>(i * 31);
    }
    damages.push_back({"scattered", scattered, {}});

    TempFolder state;
    state.makeFolder("zurario");
    ::chmod(state.pathOf("zurario").c_str(), 0700);
    for (const Damage& damage : damages) {
        state.write("zurario/" + damage.name + ".record", damage.bytes, 0600);
        state.write("zurario/" + damage.name + ".new", damage.bytes, 0600);
    }
    state.write("zurario/whole.new", text, 0600);

    const platform::RecordsLeft left = platform::recordsLeftBehind(state.pathOf("zurario"));
    EXPECT_TRUE(left.abandoned.empty()) << "no damaged record taken for a pass";
    std::set<std::string> expected;
    std::map<std::string, std::optional<std::string>> told;
    for (const Damage& damage : damages) {
        expected.insert(damage.name + ".damaged");
    }
    for (const platform::DamagedRecord& damaged : left.damaged) {
        told[damaged.path] = damaged.folder;
    }
    EXPECT_EQ(state.entries("zurario"), expected)
        << "every damaged record kept aside, nothing else";
    EXPECT_EQ(told.size(), damages.size()) << "every damaged record told about";
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const std::string kept = state.pathOf("zurario/" + damage.name + ".damaged");
        ASSERT_TRUE(told.contains(kept));
        EXPECT_EQ(state.read("zurario/" + damage.name + ".damaged"), damage.bytes);
        if (damage.name.starts_with("cut-")) {
            EXPECT_EQ(told[kept], damage.folder);
        }
    }
    const platform::RecordsLeft again = platform::recordsLeftBehind(state.pathOf("zurario"));
    EXPECT_TRUE(again.damaged.empty()) << "told once";
    EXPECT_TRUE(again.abandoned.empty());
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

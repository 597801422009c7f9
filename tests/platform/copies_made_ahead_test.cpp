// SPDX-License-Identifier: GPL-3.0-or-later
// A keep-ticked pass copies its small files ahead of their turn, unnamed, on threads of their
// own. What it names is still each file as it is in its turn: another program's save, append,
// atomic replace or change of mode after the copy was made ahead shows in the copy. A failure or
// a cancel names the copies before it, and only those, and keeps nothing made ahead open.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/pass.h"
#include "engine/pass_progress.h"
#include "tests/support/contents_difference.h"
#include "tests/support/numbered.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/watched_file_operations.h"

namespace {

using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::MessageLog;
using testing_support::TempFolder;

constexpr int kFiles = 200;
constexpr int kActAtCopy = 100;  ///< the copy before which another program acts

// Writes `bytes` over the file `path` in place, as an editor that saves into the same file.
void saveInPlace(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    ASSERT_TRUE(file.flush()) << path;
}

// The unnamed files this process holds open in `folder`: copies that have no name yet.
int unnamedFilesOpenIn(const std::string& folder) {
    int open = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(entry.path().c_str(), target, sizeof target - 1);
        if (length <= 0) {
            continue;
        }
        const std::string seen(target, static_cast<std::size_t>(length));
        open += seen.starts_with(folder + "/#") && seen.ends_with(" (deleted)") ? 1 : 0;
    }
    return open;
}

// The real file operations, with `act` run before the copy numbered kActAtCopy (from 0), once
// the copies that may be made ahead by then are made.
class ActingBeforeACopy final : public testing_support::WatchedFileOperations {
public:
    std::function<void()> act;
    int unnamedWhenActing = 0;
    std::string folder;

    using WatchedFileOperations::real;

private:
    void beforeChange() override {
        if (m_copies++ == kActAtCopy) {
            finishCopyingAhead();
            unnamedWhenActing = unnamedFilesOpenIn(folder);
            act();
        }
    }
    int m_copies = 0;
};

// kFiles files f000 … f199 of a few KiB, keep ticked: their copies are 1.jpg … 200.jpg.
struct KeptPass {
    KeptPass() {
        inputs.folder = folder.path();
        files.folder = folder.path();
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = testing_support::numbered("f", i);
            before[name] = testing_support::patternBytes(3000 + 17 * static_cast<size_t>(i));
            folder.write(name, before[name]);
            inputs.selectedNames.push_back(name);
        }
    }
    static std::string copyOf(int i) { return std::to_string(i + 1) + ".jpg"; }
    static std::string original(int i) { return testing_support::numbered("f", i); }
    void run(engine::PassProgress* progress = nullptr) {
        engine::runPass(inputs, files, log, testing_support::noRefresh, progress);
    }

    TempFolder folder;
    Contents before;
    JpgRequest inputs;
    ActingBeforeACopy files;
    MessageLog log;
};

TEST(CopiesMadeAhead, AreOfEachFileAsItIsInItsTurn) {
    KeptPass pass;
    // Past the largest file copied ahead, and empty: both copied in their turn or ahead, alike.
    pass.before[KeptPass::original(150)] = testing_support::patternBytes(3 << 20);
    pass.before[KeptPass::original(151)].clear();
    for (const int i : {150, 151}) {
        saveInPlace(pass.folder.pathOf(KeptPass::original(i)), pass.before[KeptPass::original(i)]);
    }
    const timespec old{.tv_sec = 1'000'000'000, .tv_nsec = 123'456'789};
    pass.folder.setTimes(KeptPass::original(152), old, old);
    // The same size, so that only its times tell.
    const std::string saved(pass.before[KeptPass::original(110)].size(), 's');
    pass.files.act = [&] {
        // Another program saves in place, saves by replacing the file, appends, changes a mode.
        saveInPlace(pass.folder.pathOf(KeptPass::original(110)), saved);
        pass.folder.write("replacement", "replaced by a save");
        ASSERT_EQ(::rename(pass.folder.pathOf("replacement").c_str(),
                           pass.folder.pathOf(KeptPass::original(120)).c_str()),
                  0);
        const std::string grown = pass.before[KeptPass::original(130)] + "appended";
        saveInPlace(pass.folder.pathOf(KeptPass::original(130)), grown);
        ASSERT_EQ(::chmod(pass.folder.pathOf(KeptPass::original(140)).c_str(), 0600), 0);
        pass.before[KeptPass::original(110)] = saved;
        pass.before[KeptPass::original(120)] = "replaced by a save";
        pass.before[KeptPass::original(130)] = grown;
    };
    pass.run();

    EXPECT_EQ(pass.log.shown, std::vector<testing_support::Shown>{testing_support::kFinished});
    EXPECT_GE(pass.files.unnamedWhenActing, 40)
        << "the copies after the one in its turn were not made ahead";
    EXPECT_EQ(unnamedFilesOpenIn(pass.folder.path()), 0);
    Contents expected = pass.before;
    for (int i = 0; i < kFiles; ++i) {
        expected[KeptPass::copyOf(i)] = pass.before[KeptPass::original(i)];
    }
    EXPECT_EQ(testing_support::contentsDifference(pass.folder.contents(), expected), "");
    EXPECT_EQ(pass.folder.status(KeptPass::copyOf(140)).st_mode & 07777, 0600U);
    EXPECT_EQ(pass.folder.status(KeptPass::copyOf(141)).st_mode & 07777, 0644U);
    const struct stat kept = pass.folder.status(KeptPass::copyOf(152));
    EXPECT_EQ(kept.st_mtim.tv_sec, old.tv_sec);
    EXPECT_EQ(kept.st_mtim.tv_nsec, old.tv_nsec);
}

TEST(CopiesMadeAhead, AFailureOrACancelNamesOnlyTheCopiesBeforeItAndKeepsNoneOpen) {
    struct Case {
        const char* what;
        bool cancel;  ///< else the next file's source is removed
    };
    for (const Case& row : {Case{"a source removed in its turn", false}, Case{"cancelled", true}}) {
        SCOPED_TRACE(row.what);
        KeptPass pass;
        engine::PassProgress progress;
        pass.files.act = [&] {
            if (row.cancel) {
                progress.cancel();
            } else {
                pass.folder.remove(KeptPass::original(kActAtCopy));
            }
        };
        pass.run(&progress);

        ASSERT_EQ(pass.log.shown.size(), 1U);
        // A copy that is whole when Cancel is pressed is kept, and the pass stops after it.
        const int named = row.cancel ? kActAtCopy + 1 : kActAtCopy;
        if (row.cancel) {
            EXPECT_EQ(pass.log.shown[0].text, engine::messages::cancelledText(named, true));
        } else {
            EXPECT_EQ(pass.log.shown[0], testing_support::kFailed);
            pass.before.erase(KeptPass::original(kActAtCopy));
        }
        EXPECT_GE(pass.files.unnamedWhenActing, 40);
        EXPECT_EQ(unnamedFilesOpenIn(pass.folder.path()), 0);
        Contents expected = pass.before;
        for (int i = 0; i < named; ++i) {
            expected[KeptPass::copyOf(i)] = pass.before[KeptPass::original(i)];
        }
        EXPECT_EQ(testing_support::contentsDifference(pass.folder.contents(), expected), "");
    }
}

}  // namespace

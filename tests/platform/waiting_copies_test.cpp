// SPDX-License-Identifier: GPL-3.0-or-later
// The copies of a pass wait unnamed for one flush and are then named in the pass's order: a
// failure among them names the copies before it, and only those, and leaves nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/pass.h"
#include "platform/copy_observer.h"
#include "platform/posix_file_operations.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::MessageLog;
using testing_support::TempFolder;

// Six files a … f listed in that order, keep ticked: their copies are 1.jpg … 6.jpg.
struct KeptPass {
    KeptPass() {
        inputs.folder = folder.path();
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
            before[name] = testing_support::patternBytes(5000) + name;
            folder.write(name, before[name]);
            inputs.selectedNames.push_back(name);
        }
        files.setObserver(&observer);
    }
    void run() {
        engine::runPass(inputs, files, log, [] {});
    }

    // Acts as another program would once the data of `when` is copied, and records which
    // copies had their names at each moment a copy was named.
    struct Observer final : platform::CopyObserver {
        const TempFolder* folder = nullptr;
        std::string when;
        std::function<void()> act;
        std::vector<std::string> named;
        std::vector<std::string> seenAtNaming;
        void dataCopied(const std::string& source) override {
            if (source == when && act) {
                act();
            }
        }
        void copyNamed(const std::string& target) override {
            named.push_back(target);
            std::string seen;
            for (const char* copy : {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"}) {
                seen += folder->exists(copy) ? copy[0] : '-';
            }
            seenAtNaming.push_back(seen);
        }
    };

    TempFolder folder;
    Contents before;
    JpgRequest inputs;
    platform::PosixFileOperations files;
    Observer observer;
    MessageLog log;
};

TEST(WaitingCopies, AreNamedInThePassesOrderOnceTheirDataIsCopied) {
    KeptPass pass;
    pass.observer.folder = &pass.folder;
    // While the fourth copy is made the second and third wait without a name.
    bool waitingUnnamed = false;
    pass.observer.when = "d";
    pass.observer.act = [&] {
        waitingUnnamed = pass.folder.exists("1.jpg") && !pass.folder.exists("2.jpg") &&
                         !pass.folder.exists("3.jpg");
    };
    pass.run();
    EXPECT_EQ(pass.log.shown, std::vector<testing_support::Shown>{testing_support::kFinished});
    EXPECT_TRUE(waitingUnnamed);
    EXPECT_EQ(pass.observer.named,
              (std::vector<std::string>{"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"}));
    EXPECT_EQ(pass.observer.seenAtNaming, (std::vector<std::string>{"1-----", "12----", "123---",
                                                                    "1234--", "12345-", "123456"}));
    Contents expected = pass.before;
    for (int i = 0; i < 6; ++i) {
        expected[std::to_string(i + 1) + ".jpg"] = pass.before[std::string(1, "abcdef"[i])];
    }
    EXPECT_EQ(pass.folder.contents(), expected);
}

TEST(WaitingCopies, ANameTakenWhileItsCopyWaitedNamesOnlyTheCopiesBeforeIt) {
    KeptPass pass;
    pass.observer.folder = &pass.folder;
    // Another program saves its own 2.jpg while the copy for that name waits.
    pass.observer.when = "d";
    pass.observer.act = [&] { pass.folder.write("2.jpg", "another program's"); };
    pass.run();
    EXPECT_EQ(pass.log.shown, std::vector<testing_support::Shown>{testing_support::kFailed});
    Contents expected = pass.before;
    expected["1.jpg"] = pass.before["a"];
    expected["2.jpg"] = "another program's";
    EXPECT_EQ(pass.folder.contents(), expected) << "a copy after the failure was named, or a "
                                                   "temporary was left";
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The state folder is the user's own, or it is not used: planted links, other users' folders
// and records, folders others may write. What is refused is not read, written or removed, as
// the kernel's own account of every access (inotify) shows.
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/pass_record.h"
#include "engine/record_store.h"
#include "platform/record_file.h"
#include "platform/unique_fd.h"
#include "tests/support/child_process.h"
#include "tests/support/must_run.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::RecordTrouble;
using testing_support::ChildChecks;
using testing_support::expectChildPassed;
using testing_support::kOrdinaryUser;
using testing_support::TempFolder;

// A record that, obeyed, would rename a file of root's.
std::string plantedRecord() {
    engine::PassRecord record;
    record.folder = "/etc";
    record.keepOldFiles = false;
    record.steps = {
        {engine::PassRecord::Step::Kind::kMove, "important.conf", "gone.conf", {1, 2, 3, 4, 5}}};
    return engine::formatRecord(record);
}

// Every access to the entries of one folder, and to the folder itself ("."), while it lives.
class AccessWatch {
public:
    explicit AccessWatch(const std::string& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (!m_fd.valid() || ::inotify_add_watch(m_fd.get(), folder.c_str(), IN_ALL_EVENTS) < 0) {
            throw std::runtime_error("watch " + folder);
        }
    }
    std::set<std::string> touched() const {
        std::set<std::string> names;
        alignas(inotify_event) char buffer[sizeof(inotify_event) + NAME_MAX + 1];
        for (;;) {
            const ssize_t n = ::read(m_fd.get(), buffer, sizeof buffer);
            if (n <= 0) {
                return names;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                names.insert(event->len > 0 ? std::string(event->name) : ".");
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    platform::UniqueFd m_fd;
};

// Every entry of `folder` with its type, owner, mode and bytes.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat st = {};
        ::lstat(entry.path().c_str(), &st);
        std::string& seen = entries[entry.path().filename()];
        seen = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " ";
        if (S_ISREG(st.st_mode)) {
            std::ifstream file(entry.path(), std::ios::binary);
            seen.append(std::istreambuf_iterator<char>(file), {});
        }
    }
    return entries;
}

void own(const std::string& path, unsigned user, mode_t mode) {
    if (::lchown(path.c_str(), user, user) != 0 || ::chmod(path.c_str(), mode) != 0) {
        throw std::runtime_error("give away " + path);
    }
}

// A folder of another user's, the ordinary user's, holding that user's records.
void fillWithOthersRecords(const std::string& folder) {
    for (const auto& [name, bytes] : std::map<std::string, std::string>{
             {"meeting.record", plantedRecord()}, {"half.record", plantedRecord().substr(0, 40)}}) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        own(path, kOrdinaryUser, 0644);
    }
    own(folder, kOrdinaryUser, 0755);
}

struct Refusal {
    const char* what;
    /// Plants the case in `home`; returns the state folder and the folder that must stay as it is.
    std::function<std::pair<std::string, std::string>(const TempFolder& home)> plant;
    RecordTrouble trouble;
    int number;
};

const Refusal kRefusals[] = {
    {"a link to another user's folder",
     [](const TempFolder& home) {
         home.makeFolder("others");
         fillWithOthersRecords(home.pathOf("others"));
         home.makeFolder("state");
         home.makeLink("state/zurario", home.pathOf("others"));
         return std::pair(home.pathOf("state/zurario"), home.pathOf("others"));
     },
     RecordTrouble::kLink, engine::kPathFileAccessError},
    {"another user's folder, to a program run as root",
     [](const TempFolder& home) {
         home.makeFolder("state");
         home.makeFolder("state/zurario");
         fillWithOthersRecords(home.pathOf("state/zurario"));
         own(home.pathOf("state/zurario"), kOrdinaryUser, 0700);
         return std::pair(home.pathOf("state/zurario"), home.pathOf("state/zurario"));
     },
     RecordTrouble::kOthersFolder, engine::kPermissionDenied},
    {"the user's own that others may write",
     [](const TempFolder& home) {
         home.makeFolder("state");
         home.makeFolder("state/zurario");
         home.write("state/zurario/mine.record", plantedRecord(), 0600);
         own(home.pathOf("state/zurario"), 0, 0777);
         return std::pair(home.pathOf("state/zurario"), home.pathOf("state/zurario"));
     },
     RecordTrouble::kOpenToOthers, engine::kPermissionDenied},
    {"the user's own that its group may write",
     [](const TempFolder& home) {
         home.makeFolder("state");
         home.makeFolder("state/zurario");
         home.write("state/zurario/mine.record", plantedRecord(), 0600);
         own(home.pathOf("state/zurario"), 0, 0770);
         return std::pair(home.pathOf("state/zurario"), home.pathOf("state/zurario"));
     },
     RecordTrouble::kOpenToOthers, engine::kPermissionDenied},
    {"a file in its place",
     [](const TempFolder& home) {
         home.makeFolder("state");
         home.write("state/zurario", plantedRecord(), 0600);
         return std::pair(home.pathOf("state/zurario"), home.pathOf("state"));
     },
     RecordTrouble::kNotAFolder, engine::kPathNotFound},
    {"one that would be made inside another user's folder",
     [](const TempFolder& home) {
         home.makeFolder("others");
         fillWithOthersRecords(home.pathOf("others"));
         return std::pair(home.pathOf("others/state/zurario"), home.pathOf("others"));
     },
     RecordTrouble::kOthersFolder, engine::kPermissionDenied},
};

// Refused, the state folder has nothing read, written, made or removed in it: no record is found
// there, and a pass's record cannot be written, saying why.
void expectRefused(const std::string& stateFolder, RecordTrouble trouble, int number,
                   ChildChecks& checks) {
    const platform::RecordsLeft left = platform::recordsLeftBehind(stateFolder);
    checks.expect(left.abandoned.empty() && left.damaged.empty(), "no record found");
    try {
        platform::RecordFile(stateFolder).save(plantedRecord());
        checks.expect(false, "the record not to be written");
    } catch (const engine::RecordNotKept& refused) {
        checks.expect(refused.trouble() == trouble, "the trouble named",
                      std::to_string(static_cast<int>(refused.trouble())) + "\n");
        checks.expect(refused.number() == number, "the error number",
                      std::to_string(refused.number()) + "\n");
        checks.expect(refused.folder() == stateFolder, "the state folder named");
    }
}

TEST(StateFolder, OneThatIsNotTheUsersOwnIsNotUsed) {
    if (::geteuid() != 0) {
        ZURARIO_SKIP("needs root to make other users' folders and records");
    }
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.what);
        TempFolder home;
        const auto [stateFolder, untouched] = refusal.plant(home);
        const auto before = snapshot(untouched);
        const AccessWatch watch(untouched);
        ChildChecks checks;
        checks.setCase(refusal.what);
        expectRefused(stateFolder, refusal.trouble, refusal.number, checks);
        EXPECT_EQ(checks.failures(), 0);
        EXPECT_EQ(watch.touched(), std::set<std::string>{}) << "accessed there";
        EXPECT_EQ(snapshot(untouched), before);
    }
}

// A program run as root once (with sudo, keeping HOME) may have made the state folder; the user
// then refuses it too, as root refuses the user's.
TEST(StateFolder, AUserRefusesOneThatRootMade) {
    if (::geteuid() != 0) {
        ZURARIO_SKIP("needs root to become another user");
    }
    TempFolder home;
    home.makeFolder("state");
    home.makeFolder("state/zurario");
    home.write("state/zurario/roots.record", plantedRecord(), 0600);
    ::chmod(home.pathOf("state/zurario").c_str(), 0700);
    own(home.path(), kOrdinaryUser, 0700);
    own(home.pathOf("state"), kOrdinaryUser, 0700);
    const auto before = snapshot(home.pathOf("state/zurario"));
    const AccessWatch watch(home.pathOf("state/zurario"));
    expectChildPassed(testing_support::asOrdinaryUser([&] {
        ChildChecks checks;
        expectRefused(home.pathOf("state/zurario"), RecordTrouble::kOthersFolder,
                      engine::kPermissionDenied, checks);
        return checks.failures();
    }));
    EXPECT_EQ(watch.touched(), std::set<std::string>{});
    EXPECT_EQ(snapshot(home.pathOf("state/zurario")), before);
}

// The user's own links on the way (a state home kept elsewhere) are the user's choice and are
// followed; what the program makes is the user's alone, and its records are found again.
TEST(StateFolder, TheUsersOwnIsUsedThroughTheUsersOwnLinks) {
    if (::geteuid() != 0) {
        ZURARIO_SKIP("needs root to become another user");
    }
    TempFolder home;
    home.makeFolder("elsewhere");
    home.makeLink("state", home.pathOf("elsewhere"));
    own(home.path(), kOrdinaryUser, 0700);
    own(home.pathOf("elsewhere"), kOrdinaryUser, 0700);
    ASSERT_EQ(::lchown(home.pathOf("state").c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    expectChildPassed(testing_support::asOrdinaryUser([&] {
        ChildChecks checks;
        const std::string folder = home.pathOf("state/made/zurario");
        {
            platform::RecordFile record(folder);
            record.save(plantedRecord());
        }
        const struct stat made = home.status("elsewhere/made/zurario");
        checks.expect(made.st_uid == kOrdinaryUser && (made.st_mode & 07777) == 0700,
                      "the folders made to be the user's alone");
        const platform::RecordsLeft left = platform::recordsLeftBehind(folder);
        checks.expect(left.abandoned.size() == 1, "the user's record found");
        for (const auto& record : left.abandoned) {
            platform::removeRecord(record);
        }
        return checks.failures();
    }));
}

// In the user's own folder, only the user's own regular files that others may not write are
// records: another user's, one others may write, a link, a pipe, a folder are not opened, let
// alone read, obeyed or removed.
TEST(StateFolder, OnlyTheUsersOwnRecordsAreRead) {
    if (::geteuid() != 0) {
        ZURARIO_SKIP("needs root to make another user's records");
    }
    TempFolder home;
    TempFolder outside;
    outside.write("pass.record", plantedRecord(), 0600);
    home.makeFolder("zurario");
    ::chmod(home.pathOf("zurario").c_str(), 0700);
    home.write("zurario/mine.record", plantedRecord(), 0600);
    for (const auto& [name, user, mode] : std::vector<std::tuple<std::string, unsigned, mode_t>>{
             {"others.record", kOrdinaryUser, 0644},
             {"others.new", kOrdinaryUser, 0600},
             {"open.record", 0, 0666},
             {"group.record", 0, 0620}}) {
        home.write("zurario/" + name, plantedRecord(), 0600);
        own(home.pathOf("zurario/" + name), user, mode);
    }
    home.makeLink("zurario/link.record", outside.pathOf("pass.record"));
    home.makePipe("zurario/pipe.record");
    home.makeFolder("zurario/folder.record");
    const auto before = snapshot(home.pathOf("zurario"));
    const auto outsideBefore = snapshot(outside.path());
    const AccessWatch watch(home.pathOf("zurario"));

    const platform::RecordsLeft left = platform::recordsLeftBehind(home.pathOf("zurario"));
    ASSERT_EQ(left.abandoned.size(), 1u);
    EXPECT_EQ(left.abandoned.front().name, "mine.record");
    EXPECT_TRUE(left.damaged.empty());
    const std::set<std::string> touched = watch.touched();
    EXPECT_TRUE(touched.contains("mine.record")) << "the watch sees what is read";
    EXPECT_EQ(touched, (std::set<std::string>{".", "mine.record"}));
    EXPECT_EQ(snapshot(home.pathOf("zurario")), before);
    EXPECT_EQ(snapshot(outside.path()), outsideBefore);
}

// A state folder on a full drive or a read-only one: the record is not written, nothing of it is
// left, the last one stays, and the trouble is named for the question before the pass.
TEST(StateFolder, ARecordThatCannotBeWrittenLeavesNothingAndSaysWhy) {
    TempFolder state;
    expectChildPassed(testing_support::inPrivateMountNamespace([&] {
        ChildChecks checks;
        if (::mount("tmpfs", state.path().c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0) {
            return testing_support::kCannotSetUp;
        }
        const std::string folder = state.pathOf("zurario");
        platform::RecordFile record(folder);
        record.save(plantedRecord());
        const std::set<std::string> saved = state.entries("zurario");
        const std::string bytes = state.read("zurario/" + *saved.begin());
        const struct {
            const char* what;
            std::function<void()> prepare;
            RecordTrouble trouble;
            int number;
        } cases[] = {
            {"full", [] {}, RecordTrouble::kNoRoom, engine::kDiskFull},
            {"read-only",
             [&] {
                 // Bound read-only over itself: the record held open for writing stays on the
                 // mount beneath.
                 const char* path = folder.c_str();
                 checks.expect(::mount(path, path, nullptr, MS_BIND, nullptr) == 0 &&
                                   ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                           nullptr) == 0,
                               "a read-only mount");
             },
             RecordTrouble::kNotWritable, engine::kPermissionDenied},
        };
        for (const auto& c : cases) {
            checks.setCase(c.what);
            c.prepare();
            try {
                record.save(std::string(512 * 1024, 'x'));
                checks.expect(false, "the save to fail");
            } catch (const engine::RecordNotKept& error) {
                checks.expect(error.trouble() == c.trouble && error.number() == c.number,
                              "the trouble named", error.what() + std::string("\n"));
            }
            checks.expect(state.entries("zurario") == saved, "nothing of it left");
            checks.expect(state.read("zurario/" + *saved.begin()) == bytes, "the last kept");
        }
        return checks.failures();
    }));
}

}  // namespace

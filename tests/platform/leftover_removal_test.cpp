// SPDX-License-Identifier: GPL-3.0-or-later
// What a pass cut short by a crash can leave, and its removal: the hidden copies that never got
// their name, found by the pass's own prefix, and a copy cut short under its new name, removed
// only while it holds nothing that its original does not.
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/pass.h"
#include "platform/copy_observer.h"
#include "platform/hidden_name.h"
#include "platform/posix_file_operations.h"
#include "platform/posix_pass_session.h"
#include "tests/support/error_number.h"
#include "tests/support/file_systems.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::HiddenNames;
using platform::PosixFileOperations;
using testing_support::errorNumberOf;
using testing_support::patternBytes;
using testing_support::TempFolder;

// Collects into a set, so callers can count distinct names and merge several samples without
// caring about order. Both the observer during the pass and the check after it use this.
std::set<std::string> hiddenEntries(const TempFolder& folder) {
    std::set<std::string> hidden;
    for (const std::string& name : folder.entries()) {
        if (name.starts_with(".")) {
            hidden.insert(name);
        }
    }
    return hidden;
}

// The hidden names a pass's copies have before they are named begin with the prefix the pass
// was given at its start, which is its own.
TEST(HiddenCopies, BearThePassesOwnPrefix) {
    TempFolder folder;
    testing_support::JpgRequest inputs;
    inputs.folder = folder.path();
    for (const char* name : {"a", "b", "c"}) {
        // Appending the name gives each file 7001 bytes that differ from the others' in the last
        // one.
        folder.write(name, patternBytes(7000) + name);
        inputs.selectedNames.push_back(name);
    }
    // With unnamed temporaries turned off, a copy in progress has to stand in the folder under a
    // hidden name, which is what the observer needs to see.
    PosixFileOperations files({.unnamedTemporary = false});
    // Samples the folder each time the pass reports copied data, and merges the samples, since a
    // hidden name is gone again once its copy has been named. dataCopied asks for the live
    // session, so it relies on being called while a pass is running.
    struct Watch final : platform::CopyObserver {
        const TempFolder* folder = nullptr;
        const PosixFileOperations* files = nullptr;
        std::set<std::string> seen;
        std::set<std::string> prefixes;  ///< what the pass said it would use
        void dataCopied(const std::string&) override {
            const std::set<std::string> now = hiddenEntries(*folder);
            seen.insert(now.begin(), now.end());
            prefixes.insert(files->liveSession()->hiddenNamePrefix());
        }
    } watch;
    // Both pointers start null and dataCopied follows them unchecked, so they must be set before
    // the pass runs.
    watch.folder = &folder;
    watch.files = &files;
    files.setObserver(&watch);
    testing_support::MessageLog log;
    engine::runPass(inputs, files, log, [] {});

    // A fatal assertion, because the next line dereferences begin(), which an empty set does not
    // allow.
    ASSERT_EQ(watch.prefixes.size(), 1u);
    const std::string prefix = *watch.prefixes.begin();
    EXPECT_TRUE(HiddenNames::isPrefix(prefix)) << prefix;
    // The set drops duplicates, so a hidden name used again for a second copy would leave fewer
    // than three here.
    ASSERT_EQ(watch.seen.size(), 3u) << "one hidden name for each copy";
    for (const std::string& name : watch.seen) {
        EXPECT_TRUE(HiddenNames::isNameWith(prefix, name)) << name;
        EXPECT_EQ(name.size(), 12u);
    }
    // The names seen during the pass must all be gone after it, whether renamed or removed.
    EXPECT_TRUE(hiddenEntries(folder).empty());
    EXPECT_NE(files.beginPass(folder.path(), {}, nullptr)->hiddenNamePrefix(), prefix)
        << "each pass draws its own";
}

TEST(HiddenLeftovers, OnlyRegularFilesUnderThePassesNamesGo) {
    TempFolder folder;
    // Two separate generators stand for two passes: names drawn from one must not be touched when
    // the other's prefix is cleaned up.
    HiddenNames pass;
    HiddenNames other;
    const std::string first = pass.next();
    const std::string readOnly = pass.next();
    const std::string asFolder = pass.next();
    const std::string asLink = pass.next();
    folder.write(first, "half a copy");
    // Mode 0444 must not hinder the removal: on POSIX systems, deleting a name depends on the
    // folder's permissions and not on the file's.
    folder.write(readOnly, "a copy of a read-only photo", 0444);
    // The folder and the link bear full names of the pass, so only their type can save them.
    folder.makeFolder(asFolder);
    folder.makeLink(asLink, "photo.jpg");
    folder.write("photo.jpg", "the user's");
    folder.write(other.next(), "another pass's");
    // These three begin with the prefix but lack the full form of a hidden name, so matching by
    // prefix alone would wrongly remove them.
    folder.write(pass.prefix() + "x", "not a name of the pass's form");
    folder.write(pass.prefix(), "nor this");
    folder.write(pass.prefix() + "0000", "nor this");
    // Taken from the folder itself, so that everything except the two regular files is expected to
    // survive without being listed again.
    std::set<std::string> expected = folder.entries();
    expected.erase(first);
    expected.erase(readOnly);

    PosixFileOperations files;
    EXPECT_EQ(files.removeHiddenLeftovers(folder.path(), pass.prefix()), 2);
    EXPECT_EQ(folder.entries(), expected);

    // A prefix that no pass of this program draws removes nothing, whatever begins with it.
    for (const std::string& prefix :
         {std::string(), std::string("."), std::string(".~"), pass.prefix().substr(0, 5),
          pass.prefix() + "0", std::string(".~ABCDE"), std::string("x~abcde")}) {
        SCOPED_TRACE(prefix);
        // Entries that begin with several of these strings are still there: "." starts every
        // hidden name, and the prefix followed by "0" starts the "0000" file written above. A
        // result of 0 thus shows that the prefix itself was refused.
        EXPECT_EQ(files.removeHiddenLeftovers(folder.path(), prefix), 0);
        EXPECT_EQ(folder.entries(), expected);
    }
    // A folder that does not exist is reported as an error, not as zero removals.
    EXPECT_EQ(
        errorNumberOf([&] { files.removeHiddenLeftovers(folder.pathOf("gone"), pass.prefix()); }),
        engine::kPathNotFound);
}

// The original, larger than the comparison's block, and what stands under the new name.
constexpr std::size_t kOriginalSize = (std::size_t{3} << 20) + 5;

// One state of the new name, and what removePartialCopy must make of it. An empty `between` means
// that nothing happens between the look and the removal.
struct PartialCase {
    const char* what;
    /// Makes "1.jpg"; the original is "f".
    std::function<void(const TempFolder&, const std::string& original)> make;
    /// Acts once the two files were looked at, before the removal.
    std::function<void(const TempFolder&)> between;
    int error;  ///< 0: removed
};

// The first three hold nothing beyond the original and are removed, even when empty or complete.
// The others must be refused and left as they are. The first case keeps 1572869 of the original's
// 3145733 bytes, so its end falls inside the second MiB.
const PartialCase kPartialCases[] = {
    {"the first bytes of the original",
     [](const TempFolder& f, const std::string& o) { f.write("1.jpg", o.substr(0, 1572869)); },
     nullptr, 0},
    {"no byte yet", [](const TempFolder& f, const std::string&) { f.write("1.jpg", ""); }, nullptr,
     0},
    {"every byte, but not its times",
     [](const TempFolder& f, const std::string& o) { f.write("1.jpg", o); }, nullptr, 0},
    {"one byte that differs past the first block",
     [](const TempFolder& f, const std::string& o) {
         // Shorter than the original, so the length gives no reason to refuse. The changed byte,
         // at index 1048579, lies just past the first MiB, and a comparison that stopped there
         // would miss it.
         std::string bytes = o.substr(0, 2000000);
         bytes[(1 << 20) + 3] ^= 1;
         f.write("1.jpg", bytes);
     },
     nullptr, engine::kPathFileAccessError},
    {"a byte more than the original",
     [](const TempFolder& f, const std::string& o) { f.write("1.jpg", o + "x"); }, nullptr,
     engine::kPathFileAccessError},
    {"written to after it was looked at",
     [](const TempFolder& f, const std::string& o) { f.write("1.jpg", o.substr(0, 100)); },
     [](const TempFolder& f) { testing_support::writeFile(f.pathOf("1.jpg"), "mine", true); },
     engine::kPathFileAccessError},
    {"the original written to after it was looked at",
     [](const TempFolder& f, const std::string& o) { f.write("1.jpg", o.substr(0, 100)); },
     [](const TempFolder& f) { testing_support::writeFile(f.pathOf("f"), "more", true); },
     engine::kPathFileAccessError},
    {"a file with another name too",
     [](const TempFolder& f, const std::string& o) {
         // The 100 bytes match the original, so the second hard link is the only ground for
         // refusal.
         f.write("1.jpg", o.substr(0, 100));
         ASSERT_EQ(::link(f.pathOf("1.jpg").c_str(), f.pathOf("kept").c_str()), 0);
     },
     nullptr, engine::kPathFileAccessError},
    {"a link to the original",
     [](const TempFolder& f, const std::string&) { f.makeLink("1.jpg", "f"); }, nullptr,
     engine::kPathFileAccessError},
};

TEST(PartialCopy, IsRemovedOnlyWhileItHoldsNothingButTheOriginalsBytes) {
    const std::string original = patternBytes(kOriginalSize);
    for (const PartialCase& c : kPartialCases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.write("f", original);
        c.make(folder, original);
        PosixFileOperations files;
        // Both identities are taken before `between` runs, so the removal receives what was true
        // at the first look and has to notice later changes itself.
        const auto partial = files.identify(folder.path(), "1.jpg");
        const auto source = files.identify(folder.path(), "f");
        ASSERT_TRUE(partial && source);
        // Calling an empty std::function throws, so cases without an interference skip this.
        if (c.between) {
            c.between(folder);
        }
        // Taken after `between`, so that its writes count as part of the state the removal must
        // preserve.
        const testing_support::Contents before = folder.contents();

        EXPECT_EQ(errorNumberOf([&] {
                      files.removePartialCopy(folder.path(), {.source = "f", .target = "1.jpg"},
                                              *partial, *source);
                  }),
                  c.error);

        testing_support::Contents expected = before;
        // Only a successful removal changes the folder, and then by the one name; the original has
        // to survive in every case.
        if (c.error == 0) {
            expected.erase("1.jpg");
        }
        EXPECT_EQ(folder.contents(), expected);
    }
}

TEST(PartialCopy, ANameThatHoldsNothingIsNotFound) {
    TempFolder folder;
    folder.write("f", "photo");
    PosixFileOperations files;
    const auto source = files.identify(folder.path(), "f");
    // No identity can be had for a missing target, so the original's stands in for both. The
    // original must not be removed in the target's place, although its identity matches.
    EXPECT_EQ(errorNumberOf([&] {
                  files.removePartialCopy(folder.path(), {.source = "f", .target = "1.jpg"},
                                          *source, *source);
              }),
              engine::kFileNotFound);
    EXPECT_TRUE(folder.exists("f"));
}

}  // namespace

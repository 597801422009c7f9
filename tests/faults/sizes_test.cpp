// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the sizes where copies go wrong, and a sparse file past 2 GiB, through the real pass
// over every way the file operations can copy.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/posix_file_operations.h"
#include "platform/unique_fd.h"
#include "tests/faults/modes.h"
#include "tests/support/capability_sets.h"
#include "tests/support/must_run.h"
#include "tests/support/numbered.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/pass_run.h"
#include "tests/support/temp_folder.h"

namespace {

using faults::Mode;
using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::kCapabilitySets;
using testing_support::patternBytes;
using testing_support::runPass;
using testing_support::TempFolder;

// Runs real passes on fresh temporary folders, once per capability set and mode, so that each way
// of copying meets the same files. A round writes its files, lets `faults::prepare` set up the
// request for the mode, and then builds file operations limited to `set.allowed`. The small files
// are compared as a whole folder, so a leftover or missing name fails too. The sparse file is
// checked by its size, its block count and a few reads.
constexpr size_t kMiB = size_t{1} << 20;

TEST(Sizes, EveryFileArrivesWholeHoweverItIsCopied) {
    const size_t sizes[] = {0, 1, kMiB - 1, kMiB, kMiB + 1};
    for (const auto& set : kCapabilitySets) {
        for (const Mode mode : faults::kModes) {
            SCOPED_TRACE(std::string(set.name) + ", " + faults::nameOf(mode));
            TempFolder folder;
            TempFolder links;
            JpgRequest inputs;
            inputs.folder = folder.path();
            Contents expected;
            for (const size_t size : sizes) {
                const std::string name = testing_support::numbered("f", size);
                // Shifted patterns, so that no file's bytes could pass for another's.
                const std::string bytes = patternBytes(size + 7).substr(7);
                folder.write(name, bytes);
                inputs.selectedNames.push_back(name);
                // The number is taken after the push, so it counts from 1: the empty file is
                // expected as 1.jpg and the one of kMiB + 1 bytes as 5.jpg.
                expected[std::to_string(inputs.selectedNames.size()) + ".jpg"] = bytes;
                if (mode == Mode::kKeep) {
                    expected[name] = bytes;
                }
            }
            // Called once the files exist and are selected. `links` is a folder of its own, so
            // what is put there never shows up in `folder.contents()`.
            faults::prepare(mode, inputs, links.path());
            platform::PosixFileOperations files(set.allowed);

            EXPECT_TRUE(runPass(inputs, files).finished());

            EXPECT_EQ(folder.contents(), expected);
        }
    }
}

// 2147495936 bytes. `off_t{2}` makes the shift 64 bits wide where off_t is; in a 32-bit int it
// would overflow.
constexpr off_t kSparseSize = (off_t{2} << 30) + 3 * 4096;
// The last block starts at 2147491840, beyond what a signed 32-bit offset can hold (2147483647).
const off_t kDataAt[] = {0, off_t{1} << 30, kSparseSize - 4096};

std::string readAt(const std::string& path, off_t offset, size_t length) {
    const platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // Not filled with zeros, so bytes the read never wrote could not pass for a hole. A short read
    // cuts the string and a failed one empties it, and either then differs from the 4096 bytes
    // expected.
    std::string bytes(length, '\x55');
    const ssize_t n = fd.valid() ? ::pread(fd.get(), bytes.data(), length, offset) : -1;
    bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return bytes;
}

// Three blocks of data past 2 GiB, the rest holes: whole in the copy, and still holes there.
TEST(Sizes, ASparseFilePast2GiBIsCopiedWholeAndStaysSparse) {
    const std::string block = patternBytes(4096);
    for (const auto& set : kCapabilitySets) {
        for (const Mode mode : {Mode::kKeep, Mode::kMoveLinked}) {
            SCOPED_TRACE(std::string(set.name) + ", " + faults::nameOf(mode));
            TempFolder folder;
            TempFolder links;
            folder.write("big", "");
            {
                const platform::UniqueFd fd(
                    ::open(folder.pathOf("big").c_str(), O_WRONLY | O_CLOEXEC));
                ASSERT_TRUE(fd.valid());
                // Writing past the end leaves a gap, and the last write brings the file to exactly
                // kSparseSize.
                for (const off_t at : kDataAt) {
                    ASSERT_EQ(::pwrite(fd.get(), block.data(), block.size(), at), 4096);
                }
            }
            // Taken before the pass, since a move leaves no "big" to ask afterwards.
            const struct stat source = folder.status("big");
            // st_blocks counts units of 512 bytes: three blocks of data need about 24, a file
            // without holes 4194328.
            if (source.st_blocks * 512 >= kSparseSize) {
                ZURARIO_SKIP(
                    "SKIPPED FOR REAL: the temporary folder's file system keeps no "
                    "holes, so a sparse file cannot be made there");
            }
            JpgRequest inputs;
            inputs.folder = folder.path();
            inputs.selectedNames = {"big"};
            faults::prepare(mode, inputs, links.path());
            platform::PosixFileOperations files(set.allowed);

            EXPECT_TRUE(runPass(inputs, files).finished());

            EXPECT_EQ(folder.entries(), (mode == Mode::kKeep ? std::set<std::string>{"big", "1.jpg"}
                                                             : std::set<std::string>{"1.jpg"}));
            const struct stat copy = folder.status("1.jpg");
            EXPECT_EQ(copy.st_size, kSparseSize);
            // The 64 units allow 32 KiB of difference in how the copy is laid out, far below what
            // filled holes would take.
            EXPECT_LE(copy.st_blocks, source.st_blocks + 64) << "the holes were filled";
            for (const off_t at : kDataAt) {
                EXPECT_EQ(readAt(folder.pathOf("1.jpg"), at, 4096), block) << "at " << at;
            }
            // Offset 1610612741 lies in the hole between the second and third blocks, and the
            // extra 5 makes the read straddle a block boundary.
            EXPECT_EQ(readAt(folder.pathOf("1.jpg"), (off_t{3} << 29) + 5, 4096),
                      std::string(4096, '\0'));
        }
    }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/platform_error.h"
#include "platform/data_copy.h"
#include "platform/unique_fd.h"
#include "tests/support/error_number.h"
#include "tests/support/must_run.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::DataCopyMethod;
using platform::UniqueFd;
using testing_support::errorNumberOf;
using testing_support::patternBytes;
using testing_support::TempFolder;

struct Method {
    const char* name;
    DataCopyMethod first;
};
const Method kMethods[] = {
    {"clone", DataCopyMethod::kClone},
    {"kernel copy", DataCopyMethod::kKernelCopy},
    {"read and write", DataCopyMethod::kReadWrite},
};

// A source, the empty file it is copied to, and the source's status as the copy first saw it.
struct FilePair {
    UniqueFd from;
    UniqueFd to;
    struct stat source;

    FilePair(const TempFolder& folder, const char* fromName, const char* toName)
        : from(::open(folder.pathOf(fromName).c_str(), O_RDONLY | O_CLOEXEC)),
          to(::open(folder.pathOf(toName).c_str(), O_WRONLY | O_CLOEXEC)) {
        if (!from.valid() || !to.valid() || ::fstat(from.get(), &source) != 0) {
            throw std::runtime_error("cannot open the files to copy");
        }
    }
    DataCopyMethod copy(DataCopyMethod first) const {
        return platform::copyData({.fd = from.get(), .status = source}, to.get(), first);
    }
};

// Writes `bytes` at `offset` of `name`, leaving a hole before it where nothing was written.
void writeAt(const TempFolder& folder, const char* name, off_t offset, const std::string& bytes) {
    const UniqueFd fd(::open(folder.pathOf(name).c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.valid());
    ASSERT_EQ(::pwrite(fd.get(), bytes.data(), bytes.size(), offset),
              static_cast<ssize_t>(bytes.size()));
}

// The copy learns the source's size before it starts; a source that has lost bytes by the time
// they are copied must not give a short copy that looks complete, nor one padded with a hole.
TEST(DataCopy, ASourceThatShrankFails) {
    struct Case {
        const char* what;
        bool sparse;
    };
    for (const Case& c : {Case{"dense", false}, Case{"shrunk into its trailing hole", true}}) {
        for (const Method& method : kMethods) {
            SCOPED_TRACE(std::string(c.what) + ", " + method.name);
            TempFolder folder;
            folder.write("a.jpg", patternBytes(5000));
            folder.write("b.jpg", "");
            if (c.sparse) {
                ASSERT_EQ(::truncate(folder.pathOf("a.jpg").c_str(), 8 << 20), 0);
            }
            const FilePair files(folder, "a.jpg", "b.jpg");
            ASSERT_EQ(::truncate(folder.pathOf("a.jpg").c_str(), 3000), 0);

            EXPECT_EQ(errorNumberOf([&] { files.copy(method.first); }),
                      engine::kPathFileAccessError);
        }
    }
}

// Only the data is copied: a file of a few blocks and a large size takes a few blocks, whether
// it ends in data or in a hole.
TEST(DataCopy, HolesStayHolesWithEachMethod) {
    constexpr off_t kSize = off_t{8} << 20;
    const std::string block = patternBytes(8192);
    struct Case {
        const char* what;
        bool endsInData;
    };
    for (const Case& c : {Case{"ends in a hole", false}, Case{"ends in data", true}}) {
        for (const Method& method : kMethods) {
            SCOPED_TRACE(std::string(c.what) + ", " + method.name);
            TempFolder folder;
            folder.write("a.jpg", block);
            folder.write("b.jpg", "");
            writeAt(folder, "a.jpg", 3 * (kSize / 8) + 100, block);
            if (c.endsInData) {
                writeAt(folder, "a.jpg", kSize - 8192, block);
            } else {
                ASSERT_EQ(::truncate(folder.pathOf("a.jpg").c_str(), kSize), 0);
            }
            const FilePair files(folder, "a.jpg", "b.jpg");
            if (files.source.st_blocks * 512 >= kSize) {
                ZURARIO_SKIP("the temporary folder's file system keeps no holes");
            }

            files.copy(method.first);

            const struct stat copy = folder.status("b.jpg");
            EXPECT_EQ(copy.st_size, kSize);
            EXPECT_LE(copy.st_blocks, files.source.st_blocks + 64);
            EXPECT_EQ(folder.read("b.jpg"), folder.read("a.jpg"));
        }
    }
}

TEST(DataCopy, CopiesFilesOfManyBlocksWithEachMethod) {
    for (const Method& method : kMethods) {
        SCOPED_TRACE(method.name);
        TempFolder folder;
        const std::string bytes = patternBytes(3 << 20);
        folder.write("a.jpg", bytes);
        folder.write("b.jpg", "");
        const FilePair files(folder, "a.jpg", "b.jpg");

        const DataCopyMethod next = files.copy(method.first);

        EXPECT_EQ(folder.read("b.jpg"), bytes);
        // What to try next time is never faster than what it was told to start with.
        EXPECT_GE(static_cast<int>(next), static_cast<int>(method.first));
    }
}

}  // namespace

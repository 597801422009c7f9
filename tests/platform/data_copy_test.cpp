#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "error_number.h"
#include "platform/data_copy.h"
#include "platform/platform_error.h"
#include "platform/unique_fd.h"
#include "temp_folder.h"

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

// The copy learns the source's size before it starts; a source that has lost bytes by the time
// they are copied must not give a short copy that looks complete.
TEST(DataCopy, ASourceThatShrankFails) {
    for (const Method& method : kMethods) {
        SCOPED_TRACE(method.name);
        TempFolder folder;
        folder.write("a.jpg", patternBytes(5000));
        folder.write("b.jpg", "");
        const UniqueFd from(::open(folder.pathOf("a.jpg").c_str(), O_RDONLY | O_CLOEXEC));
        const UniqueFd to(::open(folder.pathOf("b.jpg").c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_TRUE(from.valid() && to.valid());
        ASSERT_EQ(::truncate(folder.pathOf("a.jpg").c_str(), 3000), 0);

        EXPECT_EQ(
            errorNumberOf([&] { platform::copyData(from.get(), to.get(), 5000, method.first); }),
            platform::kPathFileAccessError);
    }
}

TEST(DataCopy, CopiesFilesOfManyBlocksWithEachMethod) {
    for (const Method& method : kMethods) {
        SCOPED_TRACE(method.name);
        TempFolder folder;
        const std::string bytes = patternBytes(3 << 20);
        folder.write("a.jpg", bytes);
        folder.write("b.jpg", "");
        const UniqueFd from(::open(folder.pathOf("a.jpg").c_str(), O_RDONLY | O_CLOEXEC));
        const UniqueFd to(::open(folder.pathOf("b.jpg").c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_TRUE(from.valid() && to.valid());

        const DataCopyMethod next = platform::copyData(
            from.get(), to.get(), static_cast<off_t>(bytes.size()), method.first);

        EXPECT_EQ(folder.read("b.jpg"), bytes);
        // What to try next time is never faster than what it was told to start with.
        EXPECT_GE(static_cast<int>(next), static_cast<int>(method.first));
    }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/faults/loop_image.h"

#include <fcntl.h>
#include <linux/types.h>
#include <sys/ioctl.h>

#include <vector>

#include "platform/unique_fd.h"
#include "tests/support/system_program.h"

namespace faults {

using testing_support::runSystemProgram;

// Runs the system's own tools in turn, each only if the one before succeeded, so a false can leave
// the image file behind, unmounted.
bool mountLoopImage(const std::string& type, const std::string& image, int megabytes,
                    const std::string& mountPoint) {
    // XFS without reflink, so that its copies are data written like any other file system's.
    const std::vector<std::string> options = type == "xfs"
                                                 ? std::vector<std::string>{"-q", "-m", "reflink=0"}
                                                 : std::vector<std::string>{"-qF"};
    std::vector<std::string> mkfs{"mkfs." + type};
    mkfs.insert(mkfs.end(), options.begin(), options.end());
    mkfs.push_back(image);
    // The length comes first because mkfs sizes the file system from it: 16 gives "16M".
    return runSystemProgram({"truncate", "-s", std::to_string(megabytes) + "M", image}) &&
           runSystemProgram(mkfs) && remountLoopImage(image, mountPoint);
}

bool remountLoopImage(const std::string& image, const std::string& mountPoint) {
    return runSystemProgram({"mount", "-o", "loop", image, mountPoint});
}

bool cutPower(const std::string& mountPoint) {
    constexpr unsigned long kShutdown = _IOR('X', 125, __u32);
    __u32 noLogFlush = 2;
    // The call acts on the whole file system through any descriptor in it, and its root folder is
    // there even when it holds no files.
    const platform::UniqueFd root(::open(mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The file system stays mounted, though shut down, until it is unmounted.
    return root.valid() && ::ioctl(root.get(), kShutdown, &noLogFlush) == 0;
}

}  // namespace faults

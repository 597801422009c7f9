// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/faults/loop_image.h"

#include "tests/support/system_program.h"

namespace faults {

using testing_support::runSystemProgram;

bool mountLoopImage(const std::string& type, const std::string& image, int megabytes,
                    const std::string& mountPoint) {
    const std::string quiet = type == "xfs" ? "-q" : "-qF";
    return runSystemProgram({"truncate", "-s", std::to_string(megabytes) + "M", image}) &&
           runSystemProgram({"mkfs." + type, quiet, image}) && remountLoopImage(image, mountPoint);
}

bool remountLoopImage(const std::string& image, const std::string& mountPoint) {
    return runSystemProgram({"mount", "-o", "loop", image, mountPoint});
}

}  // namespace faults

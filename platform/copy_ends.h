// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <string>

#include "engine/name_pair.h"

namespace platform {

/// The file a copy reads: its open descriptor and the status seen on that descriptor when the
/// copy began. Every copy function takes it first and what it writes to after it.
struct SourceFile {
    int fd;
    struct stat status;
};

}  // namespace platform

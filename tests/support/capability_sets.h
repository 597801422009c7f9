// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/folder_capabilities.h"

namespace testing_support {

/// Each way PosixFileOperations can make a copy, from the fastest down to what a file system
/// with none of the extras gets. Tests of behaviour that must not depend on the way run over
/// all of them.
struct CapabilitySet {
    const char* name;
    platform::FolderCapabilities allowed;
};

inline const CapabilitySet kCapabilitySets[] = {
    {"everything", {}},
    {"no clone", {.copyMethod = platform::DataCopyMethod::kKernelCopy}},
    {"read and write only", {.copyMethod = platform::DataCopyMethod::kReadWrite}},
    {"linked through /proc", {.linkByDescriptor = false}},
    {"hidden temporary, no-replace rename", {.unnamedTemporary = false}},
    {"hidden temporary, link and unlink", {.unnamedTemporary = false, .noReplaceRename = false}},
    {"written into the new name, created exclusively",
     {.noReplaceRename = false, .hardLinks = false}},
};

}  // namespace testing_support

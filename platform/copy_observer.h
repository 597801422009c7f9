// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace platform {

/// A point inside a copy at which another program may act, for the tests that make it do so
/// at exactly that moment (replace the old file, let it grow, take the new name). The program
/// itself installs none.
class CopyObserver {
public:
    virtual ~CopyObserver() = default;

    /// The data and attributes of `sourceName` are in the copy (flushed, unless the copy waits
    /// to be flushed with others of a pass); the source has not yet been checked again, and the
    /// copy has not been given its name.
    virtual void dataCopied(const std::string& /*sourceName*/) {}

    /// The copy now under `targetName` has been given that name, its data already on the disk
    /// (the name itself may wait for the folder's flush).
    virtual void copyNamed(const std::string& /*targetName*/) {}

    /// The copy of `sourceName` has its name and is on the disk; the old file, which is to be
    /// deleted, has not yet been looked at again.
    virtual void copyMade(const std::string& /*sourceName*/) {}
};

}  // namespace platform

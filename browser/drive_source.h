// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace browser {

/// One drive: a mounted file system a user would browse.
struct Drive {
    std::string mountPoint;  ///< absolute folder path, raw bytes
    QString label;           ///< the volume label, empty when it has none
};

/// Where the drive list gets the machine's drives from.
class DriveSource {
public:
    virtual ~DriveSource() = default;
    /// The drives, in the order the drive list shows them.
    virtual std::vector<Drive> drives() = 0;
};

/// The machine's real drives: the mounted volumes Qt reports, without the kernel's pseudo file
/// systems, the system's own run-time and snapshot mounts, and single files bound over others.
class SystemDriveSource : public DriveSource {
public:
    std::vector<Drive> drives() override;
};

/// The drive of `folder` among `drives`: the one whose mount point is the longest that holds it.
/// Returns -1 when none does.
int driveIndexOf(const std::vector<Drive>& drives, const std::string& folder);

/// The text a drive has in the drive list: its mount point, with its label in brackets.
QString driveCaption(const Drive& drive);

}  // namespace browser

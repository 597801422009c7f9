// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/drive_source.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace browser {
namespace {

// Checks how a path is matched to a drive, how a drive is captioned and what SystemDriveSource
// reports. The first two tests use hand-built drives; the last reads the real machine, so it looks
// for the root and for unwanted prefixes instead of an exact list.
TEST(Drives, CurrentDriveHoldsTheFolderAtTheLongestMountPoint) {
    const std::vector<Drive> drives = {
        {"/", {}}, {"/home", {}}, {"/home/kim/usb", {}}, {"/ho", {}}};
    EXPECT_EQ(driveIndexOf(drives, "/etc"), 0);
    EXPECT_EQ(driveIndexOf(drives, "/home"), 1);
    EXPECT_EQ(driveIndexOf(drives, "/home/kim"), 1);
    EXPECT_EQ(driveIndexOf(drives, "/home/kim/usb/photos"), 2);
    // "/home" and "/ho" are prefixes of this text but not whole leading folders, so the root wins.
    EXPECT_EQ(driveIndexOf(drives, "/homework"), 0);
    EXPECT_EQ(driveIndexOf({{"/mnt", {}}}, "/etc"), -1);
}

TEST(Drives, CaptionIsTheMountPointWithTheLabelInBrackets) {
    EXPECT_EQ(driveCaption(Drive{"/", {}}), QStringLiteral("/"));
    EXPECT_EQ(driveCaption(Drive{"/media/usb", QStringLiteral("PHOTOS")}),
              QStringLiteral("/media/usb [PHOTOS]"));
}

TEST(Drives, TheMachinesDrivesIncludeTheRootAndNoPseudoFileSystems) {
    const std::vector<Drive> drives = SystemDriveSource().drives();
    EXPECT_TRUE(std::any_of(drives.begin(), drives.end(),
                            [](const Drive& drive) { return drive.mountPoint == "/"; }));
    for (const Drive& drive : drives) {
        SCOPED_TRACE(drive.mountPoint);
        // Searching backwards from position 0 can match only at the start, so 0 would mean the
        // prefix is there.
        EXPECT_NE(drive.mountPoint.rfind("/proc", 0), 0u);
        EXPECT_NE(drive.mountPoint.rfind("/sys", 0), 0u);
        EXPECT_NE(drive.mountPoint.rfind("/dev", 0), 0u);
    }
}

}  // namespace
}  // namespace browser

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <string>
#include <vector>

#include "browser/drive_source.h"

namespace browser {

/// Drive1: the machine's drives in a non-editable drop-down list. Emits driveChanged (Drive1
/// Change) whenever the user picks a drive, by mouse or by keyboard; changing the shown drive
/// from code (setDrives, showDriveOf) emits nothing.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    /// Replaces the list of drives; the shown drive becomes the one of `folder`, if any.
    void setDrives(std::vector<Drive> drives, const std::string& folder);

    /// The drive shown, or nullptr when the list is empty.
    const Drive* currentDrive() const;

    /// Shows the drive that holds `folder`, without emitting driveChanged.
    void showDriveOf(const std::string& folder);

signals:
    void driveChanged();

private:
    std::vector<Drive> m_drives;
};

}  // namespace browser

// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/drive_list.h"

namespace browser {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // Every pick counts, also of the drive already shown: that is how a user tries again
    // once a drive that was not ready has its medium.
    connect(this, &QComboBox::activated, this, &DriveList::driveChanged);
}

void DriveList::setDrives(std::vector<Drive> drives, const std::string& folder) {
    m_drives = std::move(drives);
    clear();
    for (const Drive& drive : m_drives) {
        addItem(driveCaption(drive));
    }
    showDriveOf(folder);
}

const Drive* DriveList::currentDrive() const {
    const int index = currentIndex();
    if (index < 0 || index >= int(m_drives.size())) {
        return nullptr;
    }
    return &m_drives[std::size_t(index)];
}

void DriveList::showDriveOf(const std::string& folder) {
    const int index = driveIndexOf(m_drives, folder);
    if (index < 0) {
        return;
    }
    setCurrentIndex(index);
}

}  // namespace browser

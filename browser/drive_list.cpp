#include "browser/drive_list.h"

namespace browser {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::onIndexChanged);
}

void DriveList::setDrives(std::vector<Drive> drives, const std::string& folder) {
    m_settingFromCode = true;
    m_drives = std::move(drives);
    clear();
    for (const Drive& drive : m_drives) {
        addItem(driveCaption(drive));
    }
    m_settingFromCode = false;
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
    m_settingFromCode = true;
    setCurrentIndex(index);
    m_settingFromCode = false;
}

void DriveList::onIndexChanged(int index) {
    if (!m_settingFromCode && index >= 0) {
        emit driveChanged();
    }
}

}  // namespace browser

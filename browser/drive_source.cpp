// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/drive_source.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

#include "platform/folder_path.h"

namespace browser {

namespace {

/// Whether a volume Qt reports, mounted at `mountPoint` (normalized, raw bytes), is one a user
/// would browse as a drive.
bool isBrowsable(const QStorageInfo& volume, const std::string& mountPoint) {
    using platform::isSameOrBelow;
    if (mountPoint == "/") {
        return true;
    }
    // Run-time state of the system, and the read-only images that snap packages mount.
    if ((isSameOrBelow(mountPoint, "/run") && !isSameOrBelow(mountPoint, "/run/media")) ||
        isSameOrBelow(mountPoint, "/snap") || isSameOrBelow(mountPoint, "/var/snap")) {
        return false;
    }
    const QByteArray type = volume.fileSystemType();
    if (type == "squashfs" || type == "tmpfs" || type == "ramfs" || type == "devtmpfs" ||
        type == "efivarfs" || type == "autofs") {
        return false;
    }
    // Containers bind single files (/etc/hosts and the like) over others; those are no drives.
    return QFileInfo(volume.rootPath()).isDir();
}

}  // namespace

std::vector<Drive> SystemDriveSource::drives() {
    std::vector<Drive> drives;
    bool haveRoot = false;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const std::string mountPoint =
            platform::normalizeFolderPath(QFile::encodeName(volume.rootPath()).toStdString());
        if (!isBrowsable(volume, mountPoint)) {
            continue;
        }
        if (std::any_of(drives.begin(), drives.end(),
                        [&](const Drive& drive) { return drive.mountPoint == mountPoint; })) {
            continue;  // the same point mounted twice: the later mount hides the earlier
        }
        haveRoot = haveRoot || mountPoint == "/";
        drives.push_back(Drive{mountPoint, volume.name()});
    }
    if (!haveRoot) {
        drives.push_back(Drive{"/", QString()});
    }
    std::sort(drives.begin(), drives.end(),
              [](const Drive& a, const Drive& b) { return a.mountPoint < b.mountPoint; });
    return drives;
}

int driveIndexOf(const std::vector<Drive>& drives, const std::string& folder) {
    int best = -1;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        if (platform::isSameOrBelow(folder, drives[i].mountPoint) &&
            (best < 0 ||
             drives[i].mountPoint.size() > drives[std::size_t(best)].mountPoint.size())) {
            best = int(i);
        }
    }
    return best;
}

QString driveCaption(const Drive& drive) {
    const QString mountPoint = QFile::decodeName(
        QByteArray::fromRawData(drive.mountPoint.data(), qsizetype(drive.mountPoint.size())));
    if (drive.label.isEmpty()) {
        return mountPoint;
    }
    return mountPoint + QStringLiteral(" [") + drive.label + u']';
}

}  // namespace browser

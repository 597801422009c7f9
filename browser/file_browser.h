// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "browser/drive_list.h"
#include "browser/drive_source.h"
#include "browser/file_list.h"
#include "browser/folder_list.h"
#include "engine/message_sink.h"
#include "engine/platform_error.h"
#include "platform/folder_listing.h"

namespace browser {

class FolderWatch;

/// The upper frame of the main window: Drive1, Dir1, File1, Combo1 and Label2, kept in step.
///
/// Creates the five controls as children of `frame`, with those objectNames and without geometry
/// or fonts (the main window places them), starts them on `startFolder` and wires their events
/// to the handlers below. A start folder that cannot be read still opens: Dir1 shows the chain
/// down to it with no sub-folders, so the user can climb out, and File1 is empty. Messages go
/// through `showMessage`, which the main window makes a real message box. No handler lets an
/// exception out into the event loop; refreshFileList, which the renaming pass calls, is the one
/// function that throws.
class FileBrowser : public QObject {
    Q_OBJECT
public:
    using MessageFunction =
        std::function<void(const QString& text, const QString& title, engine::MessageStyle style)>;

    /// The browser on the machine's real drives and file system. Combo1 offers `fileTypes` and
    /// shows the first, which stands for every file, as File1 starts on them all.
    FileBrowser(QWidget* frame, const std::string& startFolder, const QStringList& fileTypes,
                MessageFunction showMessage);
    /// The browser on the given drives and folder listing, which must outlive it (for tests).
    FileBrowser(QWidget* frame, const std::string& startFolder, const QStringList& fileTypes,
                MessageFunction showMessage, DriveSource& drives, platform::FolderListing& listing);
    ~FileBrowser() override;

    DriveList* drive1() const { return m_drive1; }
    FolderList* dir1() const { return m_dir1; }
    FileList* file1() const { return m_file1; }
    QComboBox* combo1() const { return m_combo1; }
    QLabel* label2() const { return m_label2; }

public slots:
    /// The user picked another drive: the lists move to its current folder, or stay where they
    /// were when it cannot be read (a drive that is not ready says so).
    void Drive1_Change();
    /// The user opened a folder in Dir1: Dir1 and the file list move there together, or both
    /// stay where they were when it cannot be read (which is said).
    void Dir1_Change(const std::string& path);
    /// The user picked a file type, or edited the text: the file list takes its pattern.
    void Combo1_Click();
    void Combo1_Change();

    /// Opens `folder` (absolute, raw bytes) as a folder chosen elsewhere: Drive1 shows its drive,
    /// Dir1 and File1 move there together. When it cannot be read everything stays as it was,
    /// the failure is said as Dir1_Change says it, and false is returned.
    bool openFolder(const std::string& folder);

    /// Reads the file list's folder again from Dir1's path with the current pattern; nothing is
    /// selected afterwards. Throws PlatformError when the folder cannot be read.
    void refreshFileList();

    /// Reads the open folder again and shows what is in it now in Dir1 and File1, keeping what
    /// was selected in them by name; a folder that cannot be read leaves both as they were. The
    /// lists do this by themselves after the folder changes (at most about once a second), and
    /// at F5.
    void followFolder();

    /// While held (holds nest), the lists do not follow the folder by themselves: a renaming
    /// pass holds them while it runs, and what changed meanwhile is shown once they are let go.
    void holdLists();
    void releaseLists();

private:
    FileBrowser(QWidget* frame, const std::string& startFolder, const QStringList& fileTypes,
                MessageFunction showMessage, std::unique_ptr<DriveSource> ownedDrives,
                std::unique_ptr<platform::FolderListing> ownedListing, DriveSource* drives,
                platform::FolderListing* listing);
    void createControls(QWidget* frame, platform::FolderListing& listing,
                        const QStringList& fileTypes);
    void connectEvents();
    void start(const std::string& startFolder);

    /// Moves Dir1 and File1 together from one read of the folder; when it cannot be read, both
    /// stay as they were and the PlatformError is thrown on.
    void moveTo(const std::string& folder, const std::string& root);
    void rememberFolder(const std::string& folder);
    void applyFileType();
    void reportReadFailure(const engine::PlatformError& error);

    std::unique_ptr<DriveSource> m_ownedDrives;
    std::unique_ptr<platform::FolderListing> m_ownedListing;
    FolderWatch* m_watch = nullptr;
    DriveSource& m_drives;
    platform::FolderListing& m_listing;
    MessageFunction m_showMessage;

    DriveList* m_drive1 = nullptr;
    FolderList* m_dir1 = nullptr;
    FileList* m_file1 = nullptr;
    QComboBox* m_combo1 = nullptr;
    QLabel* m_label2 = nullptr;

    /// Each drive's current folder: the folder last shown on it during this run.
    std::map<std::string, std::string> m_driveFolders;
};

/// Holds `browser`'s lists (FileBrowser::holdLists) while it lives.
class HeldLists {
public:
    explicit HeldLists(FileBrowser& browser) : m_browser(&browser) { browser.holdLists(); }
    ~HeldLists() {
        if (m_browser != nullptr) {
            m_browser->releaseLists();
        }
    }
    HeldLists(const HeldLists&) = delete;
    HeldLists& operator=(const HeldLists&) = delete;

private:
    QPointer<FileBrowser> m_browser;
};

}  // namespace browser

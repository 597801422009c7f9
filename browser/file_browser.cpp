// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/file_browser.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

#include "browser/file_type.h"
#include "browser/folder_watch.h"
#include "engine/messages.h"
#include "platform/folder_listing_posix.h"
#include "platform/folder_path.h"

namespace browser {

namespace {

const QString kErrorTitle = QString::fromUtf8(engine::messages::kErrorTitle);
const QString kDriveNotReady = QStringLiteral("ドライブが準備されていません。");
// Our own words for the failures whose report the program is free to choose.
const QString kFolderUnreadable = QStringLiteral("フォルダーを読み込めませんでした。");
const QString kFileTypeUnusable = QStringLiteral("ファイルの種類に使えない文字が入っています。");
constexpr engine::MessageStyle kWarningStyle = engine::MessageStyle::Warning;

}  // namespace

FileBrowser::FileBrowser(QWidget* frame, const std::string& startFolder,
                         const QStringList& fileTypes, MessageFunction showMessage)
    : FileBrowser(frame, startFolder, fileTypes, std::move(showMessage),
                  std::make_unique<SystemDriveSource>(),
                  std::make_unique<platform::PosixFolderListing>(), nullptr, nullptr) {}

FileBrowser::FileBrowser(QWidget* frame, const std::string& startFolder,
                         const QStringList& fileTypes, MessageFunction showMessage,
                         DriveSource& drives, platform::FolderListing& listing)
    : FileBrowser(frame, startFolder, fileTypes, std::move(showMessage), nullptr, nullptr, &drives,
                  &listing) {}

FileBrowser::FileBrowser(QWidget* frame, const std::string& startFolder,
                         const QStringList& fileTypes, MessageFunction showMessage,
                         std::unique_ptr<DriveSource> ownedDrives,
                         std::unique_ptr<platform::FolderListing> ownedListing, DriveSource* drives,
                         platform::FolderListing* listing)
    : QObject(frame),
      m_ownedDrives(std::move(ownedDrives)),
      m_ownedListing(std::move(ownedListing)),
      m_watch(new FolderWatch(this)),
      m_drives(drives != nullptr ? *drives : *m_ownedDrives),
      m_listing(listing != nullptr ? *listing : *m_ownedListing),
      m_showMessage(std::move(showMessage)) {
    createControls(frame, m_listing, fileTypes);
    connectEvents();
    start(startFolder);
}

FileBrowser::~FileBrowser() = default;

void FileBrowser::createControls(QWidget* frame, platform::FolderListing& listing,
                                 const QStringList& fileTypes) {
    m_drive1 = new DriveList(frame);
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    m_dir1 = new FolderList(listing, frame);
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_file1 = new FileList(listing, frame);
    m_file1->setObjectName(QStringLiteral("File1"));
    m_combo1 = new QComboBox(frame);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    // Editable through a line edit of our own: setEditable(true) would also build the pop-up
    // list's frame, which waits until the list is first opened this way.
    m_combo1->setLineEdit(new QLineEdit(m_combo1));
    m_combo1->addItems(fileTypes);
    // The text is taken as typed: no completion may rewrite it, and Enter adds no item.
    m_combo1->setCompleter(nullptr);
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    m_combo1->setEditText(fileTypes.value(0));
    m_label2 = new QLabel(QStringLiteral("ファイルの種類"), frame);
    m_label2->setObjectName(QStringLiteral("Label2"));
    // Anywhere in the window, as a file manager reads its folder again.
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), frame);
    refresh->setContext(Qt::WindowShortcut);
    connect(refresh, &QShortcut::activated, this, &FileBrowser::followFolder);
}

void FileBrowser::connectEvents() {
    connect(m_drive1, &DriveList::driveChanged, this, &FileBrowser::Drive1_Change);
    connect(m_dir1, &FolderList::openRequested, this, &FileBrowser::Dir1_Change);
    connect(m_combo1, &QComboBox::activated, this, &FileBrowser::Combo1_Click);
    // Edits by the user only: picking an item is Click, not Change.
    connect(m_combo1->lineEdit(), &QLineEdit::textEdited, this, &FileBrowser::Combo1_Change);
    connect(m_watch, &FolderWatch::due, this, &FileBrowser::followFolder);
}

void FileBrowser::start(const std::string& startFolder) {
    const std::string folder = platform::normalizeFolderPath(startFolder);
    m_drive1->setDrives(m_drives.drives(), folder);
    const Drive* drive = m_drive1->currentDrive();
    const std::string root = drive != nullptr ? drive->mountPoint : std::string("/");
    try {
        moveTo(folder, root);
    } catch (const engine::PlatformError&) {
        // The program still opens: the chain above the folder is there to climb.
        m_dir1->showUnread(folder, root);
    }
}

void FileBrowser::Drive1_Change() {
    const Drive* drive = m_drive1->currentDrive();
    if (drive == nullptr) {
        return;
    }
    const std::string mountPoint = drive->mountPoint;
    const auto remembered = m_driveFolders.find(mountPoint);
    const std::string folder = remembered != m_driveFolders.end() ? remembered->second : mountPoint;
    try {
        try {
            moveTo(folder, mountPoint);
        } catch (const engine::PlatformError& error) {
            // The folder last shown there may have gone since; the drive's root may not have.
            if (error.isDeviceUnavailable() || folder == mountPoint) {
                throw;
            }
            moveTo(mountPoint, mountPoint);
        }
    } catch (const engine::PlatformError& error) {
        if (error.isDeviceUnavailable()) {
            m_showMessage(kDriveNotReady, kErrorTitle, kWarningStyle);
        }
    }
}

void FileBrowser::Dir1_Change(const std::string& path) {
    try {
        moveTo(path, m_dir1->root());
    } catch (const engine::PlatformError& error) {
        reportReadFailure(error);
    }
}

bool FileBrowser::openFolder(const std::string& folder) {
    const std::string shown = m_dir1->path();
    m_drive1->showDriveOf(folder);
    const Drive* drive = m_drive1->currentDrive();
    // A folder on no drive the list knows hangs from the root of the whole tree.
    const std::string root = drive != nullptr && platform::isSameOrBelow(folder, drive->mountPoint)
                                 ? drive->mountPoint
                                 : std::string("/");
    try {
        moveTo(folder, root);
    } catch (const engine::PlatformError& error) {
        m_drive1->showDriveOf(shown);
        reportReadFailure(error);
        return false;
    }
    return true;
}

void FileBrowser::Combo1_Click() {
    applyFileType();
}

void FileBrowser::Combo1_Change() {
    applyFileType();
}

void FileBrowser::refreshFileList() {
    m_file1->setFolder(m_dir1->path());
    m_watch->markRead();
}

void FileBrowser::followFolder() {
    const std::string folder = m_dir1->path();
    if (folder.empty() || folder != m_file1->folder()) {
        return;  // a start folder that could not be read: nothing is shown to follow
    }
    try {
        platform::FolderListing::Contents contents = m_listing.contents(folder);
        m_watch->markRead();
        m_dir1->refreshSubFolders(contents.subFolders);
        m_file1->refreshWithFiles(std::move(contents.files));
    } catch (const engine::PlatformError&) {
        // Said when the user next moves there; a folder that is going away is no news to them.
        m_watch->markRead();
    }
}

void FileBrowser::holdLists() {
    m_watch->hold();
}

void FileBrowser::releaseLists() {
    m_watch->release();
}

void FileBrowser::moveTo(const std::string& folder, const std::string& root) {
    // One read serves both lists, and a failure leaves both as they were.
    platform::FolderListing::Contents contents = m_listing.contents(folder);
    m_dir1->setPath(folder, root, contents.subFolders);
    m_file1->setFolderWithFiles(folder, std::move(contents.files));
    m_watch->setFolder(folder);
    rememberFolder(folder);
}

void FileBrowser::rememberFolder(const std::string& folder) {
    // Dir1's root is the mount point of the drive it is on, which is not always the drive the
    // drive list shows: after a drive that was not ready, it shows the drive that was picked.
    m_driveFolders[m_dir1->root()] = folder;
}

void FileBrowser::applyFileType() {
    const bool wasValid = m_file1->patternValid();
    try {
        m_file1->setFolderAndPattern(m_dir1->path(), patternForFileType(m_combo1->currentText()));
    } catch (const engine::PlatformError& error) {
        reportReadFailure(error);
        return;
    }
    // Said once when the text turns unusable, not again at every further keystroke.
    if (wasValid && !m_file1->patternValid()) {
        m_showMessage(kFileTypeUnusable, kErrorTitle, kWarningStyle);
    }
}

void FileBrowser::reportReadFailure(const engine::PlatformError& error) {
    m_showMessage(error.isDeviceUnavailable() ? kDriveNotReady : kFolderUnreadable, kErrorTitle,
                  kWarningStyle);
}

}  // namespace browser

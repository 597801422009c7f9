// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListView>
#include <string>
#include <vector>

#include "platform/folder_listing.h"

namespace browser {

class FolderListModel;

/// Dir1: the folders from the drive's root down to the current folder, each with an open-folder
/// icon and indented one step deeper than the one above, then the current folder's sub-folders
/// (hidden ones left out) with a closed-folder icon, one step deeper still.
///
/// Opening an entry (double-click, or Enter on the current entry) emits openRequested with its
/// path unless it is the current folder already; the owner decides whether to go there (so that
/// it can keep the file list in step, and report a failure). The list reads the file system only
/// in setPath, through the FolderListing it was given, which must outlive it.
class FolderList : public QListView {
    Q_OBJECT
public:
    explicit FolderList(platform::FolderListing& listing, QWidget* parent = nullptr);
    ~FolderList() override;

    /// The current folder (an absolute path, raw bytes) and the root of its chain.
    std::string path() const;
    std::string root() const;

    /// Reads the sub-folders of `path` and shows `root`..`path` with them. `root` is `path` or an
    /// ancestor of it; when it is neither, the chain starts at "/". Throws PlatformError when the
    /// folder cannot be read, leaving the list as it was.
    void setPath(const std::string& path, const std::string& root);
    /// The same with the sub-folders of `path` read already, reading nothing.
    void setPath(const std::string& path, const std::string& root,
                 const std::vector<platform::ListingEntry>& subFolders);

    /// Shows `root`..`path` with no sub-folders, reading nothing: for a folder that could not be
    /// read, so that the user can still climb to a folder above it.
    void showUnread(const std::string& path, const std::string& root);
    /// Shows the open folder's sub-folders read again: the folder the user has moved to in the
    /// list (not opened yet) stays current if it is still there, and the list keeps its place.
    void refreshSubFolders(const std::vector<platform::ListingEntry>& subFolders);

signals:
    /// The user opened the folder at `path`, which is not the current folder.
    void openRequested(const std::string& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openIndex(const QModelIndex& index);
    void showFolders(const std::string& path, const std::string& root,
                     std::vector<std::string> subFolderNames);

    platform::FolderListing& m_listing;
    FolderListModel* m_model;
};

}  // namespace browser

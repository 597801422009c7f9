// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListView>
#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/folder_listing.h"

namespace browser {

class FileListModel;
class SortedNames;

/// File1: the bare names of a folder's files that match a wildcard pattern, sorted without
/// regard to case (names equal that way are ordered by their raw bytes), hidden files left out;
/// extended multiple selection. One model row per name: no widget per entry.
///
/// Setting the folder or the pattern reads the folder again through the FolderListing it was
/// given (which must outlive it) and leaves nothing selected. A read that fails throws
/// PlatformError and leaves the list, its folder and its pattern as they were.
///
/// A pattern that can match no file name at all (one holding '/' or NUL) is taken, shows an
/// empty list and makes patternValid() false, so the owner can say so.
class FileList : public QListView {
    Q_OBJECT
public:
    explicit FileList(platform::FolderListing& listing, QWidget* parent = nullptr);
    ~FileList() override;

    /// The number of names shown.
    int count() const;
    /// The raw bytes of the bare name at `index` (0 at the top); empty when out of range.
    std::string name(int index) const;
    /// Whether the entry at `index` is selected; false when out of range.
    bool isSelected(int index) const;
    /// The raw names of the selected entries, top to bottom.
    std::vector<std::string> selectedNames() const;
    /// Selects exactly the entries whose raw names are among `names`, and nothing else, in the
    /// list's own order whatever the order of `names`; the first of them becomes the current
    /// entry and is scrolled into view. A name the list does not show is passed over. Returns
    /// how many distinct names of `names` the list shows.
    std::size_t selectNames(const std::vector<std::string>& names);

    /// The folder whose files are shown: an absolute path, raw bytes.
    std::string folder() const;
    void setFolder(const std::string& folder);

    /// The wildcard pattern, "*.*" at first.
    QString pattern() const;
    bool patternValid() const;

    /// Sets folder and pattern together with a single read of the folder.
    void setFolderAndPattern(const std::string& folder, const QString& pattern);
    /// Sets the folder with its files read already (as FolderListing::files gives them), reading
    /// nothing; nothing is selected afterwards.
    void setFolderWithFiles(const std::string& folder, std::vector<platform::ListingEntry> files);

    /// Shows the files of the folder shown, read again (as FolderListing::files gives them),
    /// with the pattern shown: the names that were selected and are still there stay selected,
    /// and the current one stays current.
    void refreshWithFiles(std::vector<platform::ListingEntry> files);

private:
    void showFiles(const std::string& folder, const QString& pattern,
                   std::vector<platform::ListingEntry> files);

    platform::FolderListing& m_listing;
    FileListModel* m_model;
    /// The names of the last read, in order, for the next read to reuse while they last.
    std::shared_ptr<const SortedNames> m_sorted;
    std::string m_folder;
    QString m_pattern;
    bool m_patternValid = true;
};

}  // namespace browser

// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/file_list.h"

#include <QItemSelection>
#include <QScrollBar>
#include <set>
#include <unordered_set>

#include "browser/file_list_model.h"
#include "browser/padded_row_delegate.h"
#include "browser/wildcard.h"

namespace browser {

namespace {

// Above and below each name, in pixels.
constexpr int kRowPadding = 1;

}  // namespace

// Starts with no folder set and the pattern "*.*". The model and the row delegate have the list as
// their Qt parent, so they are destroyed with it.
FileList::FileList(platform::FolderListing& listing, QWidget* parent)
    : QListView(parent),
      m_listing(listing),
      m_model(new FileListModel(this)),
      m_pattern(QStringLiteral("*.*")) {
    setModel(m_model);
    setItemDelegate(new PaddedRowDelegate(kRowPadding, this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of text: the view need not measure 100,000 of them.
    setUniformItemSizes(true);
}

FileList::~FileList() = default;

int FileList::count() const {
    return m_model->rowCount();
}

// An index outside 0 to count() - 1 gives an empty string instead of reaching the model.
std::string FileList::name(int index) const {
    if (index < 0 || index >= count()) {
        return {};
    }
    return m_model->name(index);
}

bool FileList::isSelected(int index) const {
    if (index < 0 || index >= count()) {
        return false;
    }
    return selectionModel()->isSelected(m_model->index(index));
}

// Walks the rows from top to bottom, so the names come in the order shown, not the order in which
// they were picked.
std::vector<std::string> FileList::selectedNames() const {
    std::vector<std::string> names;
    for (int index = 0; index < count(); ++index) {
        if (isSelected(index)) {
            names.push_back(name(index));
        }
    }
    return names;
}

// Matches by exact name and replaces the whole selection. Names not in the list are skipped and
// repeated ones count once, so the result can be smaller than names.size(); when nothing matches,
// the selection ends up empty and the current entry stays put.
std::size_t FileList::selectNames(const std::vector<std::string>& names) {
    const std::unordered_set<std::string> wanted(names.begin(), names.end());
    QItemSelection selection;
    std::size_t found = 0;
    int first = -1;
    // One range per run of neighbouring rows: a folder of photos chosen together is one range.
    int runStart = -1;
    const int rows = count();
    // Runs one step past the last row so that a run reaching the end is closed too. With 5 rows
    // and rows 1, 2 and 4 wanted, row 3 closes the range 1 to 2 and the extra step, row 5, closes
    // 4 to 4.
    for (int row = 0; row <= rows; ++row) {
        const bool chosen = row < rows && wanted.contains(m_model->name(row));
        if (chosen) {
            ++found;
            first = first < 0 ? row : first;
            runStart = runStart < 0 ? row : runStart;
        } else if (runStart >= 0) {
            selection.select(m_model->index(runStart), m_model->index(row - 1));
            runStart = -1;
        }
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first >= 0) {
        // The current entry moves without touching the selection, as a click would not.
        selectionModel()->setCurrentIndex(m_model->index(first), QItemSelectionModel::NoUpdate);
        scrollTo(m_model->index(first), QAbstractItemView::PositionAtTop);
    }
    return found;
}

std::string FileList::folder() const {
    return m_folder;
}

// Reads the folder from the listing even when it is the one already shown; a failed read throws
// through to the caller.
void FileList::setFolder(const std::string& folder) {
    setFolderAndPattern(folder, m_pattern);
}

QString FileList::pattern() const {
    return m_pattern;
}

bool FileList::patternValid() const {
    return m_patternValid;
}

void FileList::setFolderAndPattern(const std::string& folder, const QString& pattern) {
    // Read first: a failure must leave everything as it was.
    showFiles(folder, pattern, m_listing.files(folder));
}

// Does no reading itself: the caller passes what it has read, so one read can serve the folder
// list as well.
void FileList::setFolderWithFiles(const std::string& folder,
                                  std::vector<platform::ListingEntry> files) {
    showFiles(folder, m_pattern, std::move(files));
}

// Every change of folder, pattern or files ends here. An unusable pattern is still stored but
// shows no rows, and patternValid() then turns false, which FileBrowser compares before and after
// to report it once.
void FileList::showFiles(const std::string& folder, const QString& pattern,
                         std::vector<platform::ListingEntry> files) {
    const Wildcard wildcard(pattern);
    // Each read counts, but a folder that has not changed since the last one needs no new sort.
    if (m_sorted == nullptr || !m_sorted->sameAs(files)) {
        // Replaced, never altered in place, since the model is handed the same shared object. A
        // change of pattern alone keeps it and only matches again.
        m_sorted = std::make_shared<const SortedNames>(std::move(files));
    }
    m_model->setRows(
        m_sorted, wildcard.valid() ? m_sorted->matching(&wildcard) : std::vector<std::uint32_t>());
    m_folder = folder;
    m_pattern = pattern;
    m_patternValid = wildcard.valid();
}

// Remembers the selection and the current entry by name, because row numbers shift: when a new
// file sorts in above a selected row 3, that name is found again at row 4. Names that are gone or
// no longer listed drop out.
void FileList::refreshWithFiles(std::vector<platform::ListingEntry> files) {
    std::set<std::string> selected;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        selected.insert(m_model->name(index.row()));
    }
    const QModelIndex current = currentIndex();
    const std::string currentName = current.isValid() ? m_model->name(current.row()) : "";
    const int scrolled = verticalScrollBar()->value();
    showFiles(m_folder, m_pattern, std::move(files));
    // One selection of runs of rows, so that many selected names cost one change.
    QItemSelection kept;
    int currentRow = -1;
    int runStart = -1;
    // As in selectNames, the step past the last row closes a run that reaches the end; the checks
    // against count() keep that step from asking the model for a name.
    for (int row = 0; row <= count(); ++row) {
        const bool keep = row < count() && selected.count(m_model->name(row)) != 0;
        if (keep && runStart < 0) {
            runStart = row;
        } else if (!keep && runStart >= 0) {
            kept.select(m_model->index(runStart), m_model->index(row - 1));
            runStart = -1;
        }
        if (row < count() && !currentName.empty() && m_model->name(row) == currentName) {
            currentRow = row;
        }
    }
    if (currentRow >= 0) {
        selectionModel()->setCurrentIndex(m_model->index(currentRow),
                                          QItemSelectionModel::NoUpdate);
    }
    selectionModel()->select(kept, QItemSelectionModel::Select);
    // Comes last because making an entry current can itself scroll the view.
    verticalScrollBar()->setValue(scrolled);
}

}  // namespace browser

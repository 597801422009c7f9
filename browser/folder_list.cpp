// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/folder_list.h"

#include <QKeyEvent>
#include <QScrollBar>

#include "browser/folder_indent_delegate.h"
#include "browser/folder_list_model.h"
#include "browser/name_order.h"
#include "platform/folder_path.h"

namespace browser {

namespace {

// Shows a folder's chain and sub-folders and turns Enter or a double-click into a request to open.
// Every change of content ends in showFolders, which replaces the rows and makes the shown folder
// current; a refresh then puts the user's own place back on top of that.
constexpr int kIndent = 12;

}  // namespace

FolderList::FolderList(platform::FolderListing& listing, QWidget* parent)
    : QListView(parent), m_listing(listing), m_model(new FolderListModel(this)) {
    setModel(m_model);
    setItemDelegate(new FolderIndentDelegate(kIndent, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(false);
    connect(this, &QAbstractItemView::doubleClicked, this, &FolderList::openIndex);
}

FolderList::~FolderList() = default;

std::string FolderList::path() const {
    return m_model->chain().empty() ? std::string() : m_model->chain().back();
}

std::string FolderList::root() const {
    return m_model->chain().empty() ? std::string() : m_model->chain().front();
}

void FolderList::setPath(const std::string& path, const std::string& root) {
    // The read finishes before any row is replaced, so an exception from it leaves the list
    // untouched.
    setPath(path, root, m_listing.subFolders(path));
}

void FolderList::setPath(const std::string& path, const std::string& root,
                         const std::vector<platform::ListingEntry>& subFolders) {
    showFolders(path, root, visibleNamesInOrder(subFolders));
}

void FolderList::showUnread(const std::string& path, const std::string& root) {
    showFolders(path, root, {});
}

void FolderList::refreshSubFolders(const std::vector<platform::ListingEntry>& subFolders) {
    const QModelIndex current = currentIndex();
    // Remembered by path, since rows shift: a new sub-folder sorted ahead of row 5 moves that
    // entry to row 6.
    const std::string currentPath = current.isValid() ? m_model->pathAt(current.row()) : "";
    const int scrolled = verticalScrollBar()->value();
    showFolders(path(), root(), visibleNamesInOrder(subFolders));
    // If the path is gone, no row matches and the current folder, chosen by showFolders, stays
    // current.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->pathAt(row) == currentPath) {
            setCurrentIndex(m_model->index(row));
            break;
        }
    }
    // Must come last, because showFolders scrolls to the top and changing the current entry can
    // scroll too.
    verticalScrollBar()->setValue(scrolled);
}

void FolderList::showFolders(const std::string& path, const std::string& root,
                             std::vector<std::string> subFolderNames) {
    m_model->setFolders(platform::folderChain(root, path), std::move(subFolderNames));
    const QModelIndex current = m_model->index(m_model->currentRow());
    setCurrentIndex(current);
    // The chain reads from the top, as far as the current folder lets it; before the list is
    // shown it has no real height to measure that by.
    scrollToTop();
    if (isVisible()) {
        scrollTo(current, QAbstractItemView::EnsureVisible);
    }
}

// Enter is accepted even when nothing opens, so it reaches neither QListView nor a parent widget.
void FolderList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openIndex(currentIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

// Double-click and Enter both end here; an invalid index, as when there is no current entry, is
// ignored.
void FolderList::openIndex(const QModelIndex& index) {
    if (!index.isValid() || index.row() == m_model->currentRow()) {
        return;
    }
    emit openRequested(m_model->pathAt(index.row()));
}

}  // namespace browser

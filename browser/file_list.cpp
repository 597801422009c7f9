#include "browser/file_list.h"

#include <algorithm>

#include "browser/file_list_model.h"
#include "browser/name_order.h"
#include "browser/wildcard.h"

namespace browser {

FileList::FileList(platform::FolderListing& listing, QWidget* parent)
    : QListView(parent),
      m_listing(listing),
      m_model(new FileListModel(this)),
      m_pattern(QStringLiteral("*.*")) {
    setModel(m_model);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of text: the view need not measure 100,000 of them.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
}

FileList::~FileList() = default;

int FileList::count() const {
    return m_model->rowCount();
}

std::string FileList::name(int index) const {
    if (index < 0 || index >= count()) {
        return {};
    }
    return m_model->rows()[std::size_t(index)].raw;
}

bool FileList::isSelected(int index) const {
    if (index < 0 || index >= count()) {
        return false;
    }
    return selectionModel()->isSelected(m_model->index(index));
}

std::string FileList::folder() const {
    return m_folder;
}

void FileList::setFolder(const std::string& folder) {
    setFolderAndPattern(folder, m_pattern);
}

QString FileList::pattern() const {
    return m_pattern;
}

void FileList::setPattern(const QString& pattern) {
    setFolderAndPattern(m_folder, pattern);
}

bool FileList::patternValid() const {
    return m_patternValid;
}

void FileList::setFolderAndPattern(const std::string& folder, const QString& pattern) {
    const Wildcard wildcard(pattern);
    // Read first: a failure must leave everything as it was.
    std::vector<platform::FileEntry> files = m_listing.files(folder);

    struct Candidate {
        SortableName name;
        QString shown;
    };
    std::vector<Candidate> shown;
    if (wildcard.valid()) {
        shown.reserve(files.size());
        for (platform::FileEntry& file : files) {
            if (file.hidden) {
                continue;
            }
            QString decoded = decodedName(file.name);
            QString key = foldedName(decoded);
            if (wildcard.matches(key)) {
                shown.push_back(
                    Candidate{{std::move(key), std::move(file.name)}, std::move(decoded)});
            }
        }
        std::sort(shown.begin(), shown.end(),
                  [](const Candidate& a, const Candidate& b) { return nameLess(a.name, b.name); });
    }

    std::vector<FileListModel::Row> rows;
    rows.reserve(shown.size());
    for (Candidate& candidate : shown) {
        rows.push_back(
            FileListModel::Row{std::move(candidate.name.raw), std::move(candidate.shown)});
    }
    m_model->setRows(std::move(rows));
    m_folder = folder;
    m_pattern = pattern;
    m_patternValid = wildcard.valid();
}

}  // namespace browser

// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/folder_list_model.h"

#include "browser/name_order.h"
#include "platform/folder_path.h"

namespace browser {

// Keeps one list of rows made of two runs: rows 0 to currentRow() are the chain, and the later
// ones are sub-folders. setFolders() replaces both runs and decodes their texts into m_shown,
// whose size is the row count. The raw names stay beside the decoded ones, so paths are built from
// the original bytes.
FolderListModel::FolderListModel(QObject* parent) : QAbstractListModel(parent) {}

void FolderListModel::setFolders(std::vector<std::string> chain,
                                 std::vector<std::string> subFolderNames) {
    beginResetModel();
    m_chain = std::move(chain);
    m_subFolderNames = std::move(subFolderNames);
    m_shown.clear();
    m_shown.reserve(m_chain.size() + m_subFolderNames.size());
    for (std::size_t i = 0; i < m_chain.size(); ++i) {
        // The root shows its whole path, as a drive's root shows its letter; below it, names.
        m_shown.push_back(decodedName(i == 0 ? m_chain[i] : platform::lastName(m_chain[i])));
    }
    for (const std::string& name : m_subFolderNames) {
        m_shown.push_back(decodedName(name));
    }
    endResetModel();
}

std::string FolderListModel::pathAt(int row) const {
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    if (std::size_t(row) < m_chain.size()) {
        return m_chain[std::size_t(row)];
    }
    // With a chain of 3, row 5 is m_subFolderNames[2] under the chain's last folder. Sub-folders
    // therefore need a chain that is not empty.
    return platform::childPath(m_chain.back(), m_subFolderNames[std::size_t(row) - m_chain.size()]);
}

int FolderListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const bool inChain = index.row() <= currentRow();
    switch (role) {
        case Qt::DisplayRole:
            return m_shown[std::size_t(index.row())];
        case Qt::ToolTipRole:
            return decodedName(pathAt(index.row()));
        case Qt::DecorationRole:
            return icon(inChain ? FolderLook::Open : FolderLook::Closed);
        case kDepthRole:
            // A chain of three has depths 0, 1 and 2, and its sub-folders all get 3.
            return inChain ? index.row() : currentRow() + 1;
        default:
            return {};
    }
}

const QIcon& FolderListModel::icon(FolderLook look) const {
    // Drawn at the first row that shows it, which comes after the window is on the screen.
    QIcon& icon = look == FolderLook::Open ? m_openIcon : m_closedIcon;
    // A null icon marks a look not drawn yet; the icons are mutable because data() is const.
    if (icon.isNull()) {
        icon = folderIcon(look);
    }
    return icon;
}

}  // namespace browser

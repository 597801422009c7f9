// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QString>
#include <string>
#include <vector>

#include "browser/folder_icons.h"

namespace browser {

/// The rows of the folder list: the chain from the root down to the current folder, then the
/// current folder's sub-folders. Each row knows its path and how deep it is drawn, and shows an
/// open folder (the chain) or a closed one (the sub-folders), drawn when first shown.
class FolderListModel : public QAbstractListModel {
    Q_OBJECT
public:
    /// Depth of a row, for the indenting delegate.
    static constexpr int kDepthRole = Qt::UserRole + 1;

    explicit FolderListModel(QObject* parent = nullptr);

    /// Shows `chain` (root first, each an absolute path) and the sub-folders `subFolderNames`
    /// (bare raw names, in the order to show) of its last folder.
    void setFolders(std::vector<std::string> chain, std::vector<std::string> subFolderNames);

    /// The row of the current folder: the last of the chain.
    int currentRow() const { return int(m_chain.size()) - 1; }
    std::string pathAt(int row) const;
    const std::vector<std::string>& chain() const { return m_chain; }
    const std::vector<std::string>& subFolderNames() const { return m_subFolderNames; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const QIcon& icon(FolderLook look) const;

    mutable QIcon m_openIcon;
    mutable QIcon m_closedIcon;
    std::vector<std::string> m_chain;
    std::vector<std::string> m_subFolderNames;
    std::vector<QString> m_shown;
};

}  // namespace browser

// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/file_list_model.h"

#include "browser/name_order.h"

namespace browser {

// Rows are an indirection: a view's row picks an entry of m_positions, which picks a name in the
// shared sorted names, and data() decodes that name on request. Until setRows() has run there are
// no positions and m_names is null, so name() has no valid row.
FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

void FileListModel::setRows(std::shared_ptr<const SortedNames> names,
                            std::vector<std::uint32_t> positions) {
    beginResetModel();
    // Both members change inside one reset, since positions mean nothing against another set of
    // names.
    m_names = std::move(names);
    m_positions = std::move(positions);
    endResetModel();
}

const std::string& FileListModel::name(int row) const {
    return m_names->name(m_positions[std::size_t(row)]);
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_positions.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        return decodedName(name(index.row()));
    }
    return {};
}

}  // namespace browser

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "browser/sorted_names.h"

namespace browser {

/// The rows of the file list: positions in a folder's sorted names, each decoded only when its
/// row is drawn, so that a folder of a hundred thousand names costs no more than the names
/// themselves and a new pattern copies none of them.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FileListModel(QObject* parent = nullptr);

    /// Shows the names of `names` at `positions` (in the order to show), replacing every row at
    /// once: one model reset, so views drop their selection.
    void setRows(std::shared_ptr<const SortedNames> names, std::vector<std::uint32_t> positions);
    /// The raw name of `row`, which must be below rowCount().
    const std::string& name(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const SortedNames> m_names;
    std::vector<std::uint32_t> m_positions;
};

}  // namespace browser

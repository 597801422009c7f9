#pragma once

#include <QAbstractListModel>
#include <QString>
#include <string>
#include <vector>

namespace browser {

/// The rows of the file list: one per raw name, decoded only when a row is drawn, so that a
/// folder of a hundred thousand names costs no more than the names themselves.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FileListModel(QObject* parent = nullptr);

    /// Replaces every row at once (one model reset, so views drop their selection).
    void setNames(std::vector<std::string> names);
    const std::vector<std::string>& names() const { return m_names; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<std::string> m_names;
};

}  // namespace browser

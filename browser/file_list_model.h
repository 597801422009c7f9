#pragma once

#include <QAbstractListModel>
#include <QString>
#include <string>
#include <vector>

namespace browser {

/// The rows of the file list: one per name, shown decoded, kept with its raw bytes.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        std::string raw;
        QString shown;
    };

    explicit FileListModel(QObject* parent = nullptr);

    /// Replaces every row at once (one model reset, so views drop their selection).
    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<Row> m_rows;
};

}  // namespace browser

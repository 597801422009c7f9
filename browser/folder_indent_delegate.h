// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace browser {

/// Draws each folder-list row shifted right by its depth, the way a classic folder list shows
/// the path as a staircase with the sub-folders one step below the current folder.
class FolderIndentDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit FolderIndentDelegate(int indent, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_indent;
};

}  // namespace browser

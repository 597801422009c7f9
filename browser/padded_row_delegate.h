// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace browser {

/// Draws rows as the standard delegate does, each `padding` pixels taller above and below the
/// text, so that the descenders of one row stay clear of the highlight of the row below.
class PaddedRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PaddedRowDelegate(int padding, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_padding;
};

}  // namespace browser

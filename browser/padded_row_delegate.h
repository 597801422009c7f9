// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace browser {

/// Draws rows as the standard delegate does, each `padding` pixels taller above and below the
/// text, so that the descenders of one row stay clear of the highlight of the row below. A row's
/// text is one Japanese line high (textLineHeight), whatever line the face asks for.
class PaddedRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PaddedRowDelegate(int padding, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_padding;
};

}  // namespace browser

// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/padded_row_delegate.h"

namespace browser {

// Makes rows taller by growing the standard size hint above and below: with a padding of 1, a
// height of 17 becomes 19 and the width stays.
PaddedRowDelegate::PaddedRowDelegate(int padding, QObject* parent)
    : QStyledItemDelegate(parent), m_padding(padding) {}

QSize PaddedRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    return QStyledItemDelegate::sizeHint(option, index)
        .grownBy(QMargins(0, m_padding, 0, m_padding));
}

}  // namespace browser

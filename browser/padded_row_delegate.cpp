// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/padded_row_delegate.h"

#include "browser/text_line.h"

namespace browser {

// Makes rows taller by growing the standard size hint above and below: with a padding of 1, a
// height of 17 becomes 19 and the width stays.
PaddedRowDelegate::PaddedRowDelegate(int padding, QObject* parent)
    : QStyledItemDelegate(parent), m_padding(padding) {}

QSize PaddedRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // The face's own line gives way to the Japanese line, which every face's glyphs fit in.
    const int taller = faceLineExcess(option.font);
    return QStyledItemDelegate::sizeHint(option, index)
        .grownBy(QMargins(0, m_padding, 0, m_padding - taller));
}

}  // namespace browser

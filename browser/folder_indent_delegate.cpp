// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/folder_indent_delegate.h"

#include <algorithm>

#include "browser/folder_list_model.h"
#include "browser/text_line.h"

namespace browser {

// Indents rows by their depth: painting moves a row's left edge in while its right edge stays, and
// the size hint widens the row by the same amount, so both must keep to one indent and one depth
// role.
FolderIndentDelegate::FolderIndentDelegate(int indent, QObject* parent)
    : QStyledItemDelegate(parent), m_indent(indent) {}

void FolderIndentDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem shifted = option;
    shifted.rect.setLeft(option.rect.left() +
                         m_indent * index.data(FolderListModel::kDepthRole).toInt());
    QStyledItemDelegate::paint(painter, shifted, index);
}

QSize FolderIndentDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The text's line is a Japanese line (textLineHeight) in any face, where the text and not
    // the folder's icon decides the row's height.
    const int line = textLineHeight(option.font);
    QStyleOptionViewItem row = option;
    // Fills a copy from the index, which is what tells whether the row has an icon.
    initStyleOption(&row, index);
    const int icon =
        (row.features & QStyleOptionViewItem::HasDecoration) != 0 ? row.decorationSize.height() : 0;
    const int faceLine = line + faceLineExcess(option.font);
    // With a line of 16, an excess of 4 and an icon of 18, the height drops by 20 - 18 = 2; an
    // icon of 24 leaves it alone.
    return {size.width() + m_indent * index.data(FolderListModel::kDepthRole).toInt(),
            size.height() - (std::max(faceLine, icon) - std::max(line, icon))};
}

}  // namespace browser

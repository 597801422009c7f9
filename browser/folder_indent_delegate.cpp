// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/folder_indent_delegate.h"

#include "browser/folder_list_model.h"

namespace browser {

// Indents rows by moving the left edge of the item's rectangle m_indent pixels for each level the
// model reports under kDepthRole; with an indent of 12, depth 3 moves it 36 pixels. sizeHint()
// widens the row by the same amount, so the shifted content keeps its full width.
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
    return {size.width() + m_indent * index.data(FolderListModel::kDepthRole).toInt(),
            size.height()};
}

}  // namespace browser

// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/desktop/caption_fit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "browser/text_line.h"
#include "windows/controls/caption_frame.h"
#include "windows/desktop/japanese_font.h"

namespace windows {

namespace {

// A label's text keeps this clear of its right edge, where the table may put the box it names.
constexpr int kLabelGap = 2;

// The room the style leaves for the text of a button or a check box.
int buttonTextWidth(QAbstractButton& button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    int width = button.style()->subElementRect(contents, &option, &button).width();
    if (contents == QStyle::SE_PushButtonContents) {
        // Fusion draws the text inside its focus frame's margin as well.
        width -= 2 * button.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, &button);
    }
    return width;
}

void fit(QWidget& control, const QString& text, int width) {
    if (!text.isEmpty()) {
        control.setFont(fittedFont(control.font(), text, width));
    }
}

}  // namespace

void fitCaptions(QWidget& window) {
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(control)) {
            if (!label->wordWrap() && label->textFormat() != Qt::RichText) {
                fit(*label, label->text(),
                    label->contentsRect().width() - 2 * label->margin() - kLabelGap);
                // A line that starts at the label's top edge keeps its glyphs' tops.
                const int above = browser::inkAboveAscent(label->font(), label->text());
                if ((label->alignment() & Qt::AlignTop) && above > 0) {
                    label->setContentsMargins(0, above, 0, 0);
                }
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            fit(*check, check->text(), buttonTextWidth(*check, QStyle::SE_CheckBoxContents));
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            fit(*button, button->text(), buttonTextWidth(*button, QStyle::SE_PushButtonContents));
        } else if (auto* frame = qobject_cast<CaptionFrame*>(control)) {
            if (!frame->title().isEmpty()) {
                frame->setCaptionFont(
                    fittedFont(frame->captionFont(), frame->title(), frame->captionRoom()));
            }
        }
    }
}

}  // namespace windows

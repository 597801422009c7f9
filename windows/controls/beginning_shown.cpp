// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/beginning_shown.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace windows {

namespace {

class BeginningShown final : public QObject {
public:
    explicit BeginningShown(QLineEdit* box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Qt scrolls the text so that the cursor is seen: a cursor at the start shows the
            // start. The box selects all of it again when Tab brings the focus back.
            m_box->setCursorPosition(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_box;
};

}  // namespace

void showBeginningWhenUnfocused(QLineEdit* box) {
    auto* filter = new BeginningShown(box);
    box->installEventFilter(filter);
    // An editable combo box takes the focus itself and hands its events to its line edit
    // directly, past the line edit's filters.
    if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget())) {
        combo->installEventFilter(filter);
    }
}

}  // namespace windows

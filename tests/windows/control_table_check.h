// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks a window built from its control table against that table: every row's widget, its
// kind, container, place, caption and accessible texts; and a Tab chain walked with real keys.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "windows/controls/control_table.h"

namespace control_table_check {

/// The Qt class a control of `kind` is (or derives from).
inline const char* widgetClass(windows::ControlKind kind) {
    using windows::ControlKind;
    switch (kind) {
        case ControlKind::Frame:
            return "QGroupBox";
        case ControlKind::FolderList:
            return "browser::FolderList";
        case ControlKind::DriveList:
            return "browser::DriveList";
        case ControlKind::FileList:
            return "browser::FileList";
        case ControlKind::Label:
        case ControlKind::Picture:
            return "QLabel";
        case ControlKind::ComboBox:
            return "QComboBox";
        case ControlKind::TextBox:
            return "QLineEdit";
        case ControlKind::Shape:
            return "windows::FilledCircle";
        case ControlKind::CheckBox:
            return "QCheckBox";
        case ControlKind::PushButton:
            return "QPushButton";
    }
    return "?";
}

/// The caption a control shows, as its kind shows one.
inline QString shownCaption(QWidget* control) {
    if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        return frame->title();
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return button->text();
    }
    return QString();
}

/// The row's widget in `window`, as it stands: a child of its container, of its kind, visible,
/// at its place, showing its caption, with the accessible name and description the row gives
/// (the caption is the name where the row gives none). The window's client area starts at
/// `clientOrigin`.
inline void verifyControl(QWidget& window, const windows::ControlRow& entry,
                          QPoint clientOrigin = QPoint(0, 0)) {
    auto* control = window.findChild<QWidget*>(QString::fromLatin1(entry.name));
    QVERIFY2(control != nullptr, entry.name);
    QVERIFY2(control->inherits(widgetClass(entry.kind)), control->metaObject()->className());
    const QString container =
        entry.container != nullptr ? QString::fromLatin1(entry.container) : window.objectName();
    QCOMPARE(control->parentWidget()->objectName(), container);
    QVERIFY(control->isVisible());
    QCOMPARE(control->geometry(),
             entry.container != nullptr ? entry.rect() : entry.rect().translated(clientOrigin));
    QVERIFY(control->parentWidget()->rect().contains(control->geometry()));
    QVERIFY(window.rect().contains(QRect(control->mapTo(&window, QPoint(0, 0)), control->size())));
    QCOMPARE(control->focusPolicy() != Qt::NoFocus, windows::takesFocus(entry.kind));

    const QString caption = entry.caption != nullptr ? QString::fromUtf8(entry.caption) : QString();
    QCOMPARE(shownCaption(control), caption);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible != nullptr);
    const QString name =
        entry.accessibleName != nullptr ? QString::fromUtf8(entry.accessibleName) : caption;
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QVERIFY2(!name.isEmpty(), entry.name);
    const QString description = entry.accessibleDescription != nullptr
                                    ? QString::fromUtf8(entry.accessibleDescription)
                                    : QString();
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

/// The named control that holds the focus: an editable combo box hands it to its line edit.
inline QWidget* focusedControl() {
    QWidget* focus = QApplication::focusWidget();
    while (focus != nullptr && focus->objectName().isEmpty()) {
        focus = focus->parentWidget();
    }
    return focus;
}

/// Walks the Tab chain from the control with the focus, which must be `order`'s first, by
/// pressing Tab: it visits the controls named in `order`, in that order, and comes round to the
/// first again. `window` must be the active window.
inline void verifyTabChain(QWidget& window, const QStringList& order) {
    QVERIFY(!order.empty());
    QVERIFY(focusedControl() != nullptr);
    QCOMPARE(focusedControl()->objectName(), order.front());
    for (qsizetype i = 1; i <= order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = focusedControl();
        QVERIFY(focus != nullptr && focus->window() == &window);
        QCOMPARE(focus->objectName(), order[i % order.size()]);
    }
}

}  // namespace control_table_check

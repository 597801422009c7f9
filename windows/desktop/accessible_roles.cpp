// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/desktop/accessible_roles.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "windows/controls/clickable_picture.h"

namespace windows {

namespace {

/// A picture that acts on a click: a button whose press action clicks it.
class AccessibleClickablePicture final : public QAccessibleWidget {
public:
    explicit AccessibleClickablePicture(ClickablePicture* picture)
        : QAccessibleWidget(picture, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            static_cast<ClickablePicture*>(widget())->click();
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }
};

/// A combo box named by its accessible name, with its text as its value. (Qt's own names a
/// combo box by its text on this platform, leaving its name to a label tied to it; most of the
/// main window's boxes have no label.) Like Qt's, it holds its list and, when editable, its text
/// box, and its actions open and close the list.
class AccessibleNamedComboBox final : public QAccessibleWidget {
public:
    explicit AccessibleNamedComboBox(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name: {
                const QString name = widget()->accessibleName();
                return name.isEmpty() ? text(QAccessible::Value) : name;
            }
            case QAccessible::Value:
                return box()->currentText();
            default:
                return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return box()->lineEdit() != nullptr ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(box()->view());
        }
        if (index == 1 && box()->lineEdit() != nullptr) {
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        }
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        if (child->object() == box()->view()) {
            return 0;
        }
        if (box()->lineEdit() != nullptr && child->object() == box()->lineEdit()) {
            return 1;
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint inBox = box()->mapFromGlobal(QPoint(x, y));
        if (box()->lineEdit() != nullptr && box()->lineEdit()->geometry().contains(inBox)) {
            return child(1);
        }
        return nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString& actionName) override {
        if (actionName == showMenuAction() || actionName == pressAction()) {
            if (box()->view()->isVisible()) {
                box()->hidePopup();
            } else {
                box()->showPopup();
            }
        }
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* programWidgets(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (className == QLatin1String("windows::ClickablePicture")) {
        return new AccessibleClickablePicture(static_cast<ClickablePicture*>(widget));
    }
    if (className == QLatin1String("QComboBox")) {
        return new AccessibleNamedComboBox(static_cast<QComboBox*>(widget));
    }
    if (className == QLatin1String("windows::Form1") ||
        className == QLatin1String("windows::Form2")) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (className == QLatin1String("windows::Form4")) {
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    }
    return nullptr;
}

}  // namespace

void installAccessibleRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(programWidgets);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace windows

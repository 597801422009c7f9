// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <mutex>

#include "windows/clickable_picture.h"

namespace windows {

namespace {

/// A picture that acts on a click: a button whose press action clicks it.
class AccessibleClickablePicture final : public QAccessibleWidget {
public:
    // Taking a ClickablePicture here is what makes the unchecked cast in doAction valid.
    explicit AccessibleClickablePicture(ClickablePicture* picture)
        : QAccessibleWidget(picture, QAccessible::Button) {}

    // Puts press ahead of the actions the base class offers; each name listed here must be handled
    // in doAction.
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

// Qt calls this with the object's class name and then those of its base classes, until a factory
// answers. Returning null leaves the object to other factories and Qt's defaults. The names are
// compared as text, so renaming a class or its namespace silently loses its role.
QAccessibleInterface* programWidgets(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (className == QLatin1String("windows::ClickablePicture")) {
        return new AccessibleClickablePicture(static_cast<ClickablePicture*>(widget));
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
    // Shared by all callers, so later calls, even from another thread, register nothing more.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(programWidgets); });
}

}  // namespace windows

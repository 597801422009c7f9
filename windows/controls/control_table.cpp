// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/control_table.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace windows {

namespace {

// Builds a window's widgets from ControlRow entries and sets their Tab order. The work takes two
// passes: the first creates and dresses each widget in table order, the second walks the sorted
// chain and finds the widgets again by the object names given in the first. That is why names must
// not repeat within a window, and why a frame must stand above its contents in the table. Captions
// go only to group boxes, labels and buttons; one given to another kind of widget throws.
void showCaption(QWidget* control, const QString& caption) {
    if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        frame->setTitle(caption);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(caption);
    } else {
        throw std::logic_error(control->objectName().toStdString() + " cannot show a caption");
    }
}

}  // namespace

// The result points into the rows the table spans, so it must not outlive them.
std::vector<const ControlRow*> tabChain(ControlTable table) {
    std::vector<const ControlRow*> chain;
    for (const ControlRow& entry : table) {
        // Both tests are needed: a label may carry a tab index of 0 or more and still take no
        // focus.
        if (entry.tab >= 0 && takesFocus(entry.kind)) {
            chain.push_back(&entry);
        }
    }
    std::stable_sort(chain.begin(), chain.end(),
                     [](const ControlRow* a, const ControlRow* b) { return a->tab < b->tab; });
    return chain;
}

QWidget* buildControls(QWidget& window, ControlTable table, const ControlMaker& make,
                       QPoint clientOrigin) {
    for (const ControlRow& entry : table) {
        QWidget* container = &window;
        if (entry.container != nullptr) {
            container = window.findChild<QWidget*>(QString::fromLatin1(entry.container));
            if (container == nullptr) {
                throw std::logic_error(std::string(entry.name) + "'s container " + entry.container +
                                       " is not built before it");
            }
        }
        // The maker may return a widget that already exists, so name, geometry and texts are set
        // here for new and existing ones alike.
        QWidget* control = make(entry, container);
        if (control == nullptr || control->parentWidget() != container) {
            throw std::logic_error(std::string(entry.name) + " is not made in its container");
        }
        control->setObjectName(QString::fromLatin1(entry.name));
        // With left 120 and top 300 twips the rectangle starts at (8, 20); a clientOrigin of (0,
        // 22) moves it to (8, 42) in the window, while inside a frame it stays at (8, 20).
        control->setGeometry(container == &window ? entry.rect().translated(clientOrigin)
                                                  : entry.rect());
        if (entry.caption != nullptr) {
            showCaption(control, QString::fromUtf8(entry.caption));
        }
        if (entry.accessibleName != nullptr) {
            control->setAccessibleName(QString::fromUtf8(entry.accessibleName));
        }
        if (entry.accessibleDescription != nullptr) {
            control->setAccessibleDescription(QString::fromUtf8(entry.accessibleDescription));
        }
    }

    // Runs after the first pass because setTabOrder needs both widgets to exist, and tab order
    // need not follow table order.
    QWidget* previous = nullptr;
    QWidget* first = nullptr;
    for (const ControlRow* entry : tabChain(table)) {
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(entry->name));
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        } else {
            first = control;
        }
        previous = control;
    }
    // Still nullptr when the chain is empty.
    return first;
}

}  // namespace windows

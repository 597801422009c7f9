// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/control_table.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace windows {

namespace {

// Turns a table of ControlSpec rows into the child widgets of a window and links them for the Tab
// key. buildControls goes through the rows once to make, name, place and caption each widget, then
// follows tabChain to join the focus-taking ones. Containers and tab stops are both looked up by
// object name, so names must be unique within the window and a container's row must come before
// the rows it holds. A row that breaks the table's rules throws std::logic_error partway, with the
// earlier widgets already made.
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

std::vector<const ControlSpec*> tabChain(ControlTable table) {
    std::vector<const ControlSpec*> chain;
    for (const ControlSpec& spec : table) {
        if (spec.tab >= 0 && takesFocus(spec.kind)) {
            chain.push_back(&spec);
        }
    }
    // Stable, so rows with equal tab values keep their table order.
    std::stable_sort(chain.begin(), chain.end(),
                     [](const ControlSpec* a, const ControlSpec* b) { return a->tab < b->tab; });
    return chain;
}

QWidget* buildControls(QWidget& window, ControlTable table, const ControlMaker& make,
                       QPoint clientOrigin) {
    for (const ControlSpec& spec : table) {
        QWidget* container = &window;
        if (spec.container != nullptr) {
            container = window.findChild<QWidget*>(QString::fromLatin1(spec.container));
            if (container == nullptr) {
                throw std::logic_error(std::string(spec.name) + "'s container " + spec.container +
                                       " is not built before it");
            }
        }
        QWidget* control = make(spec, container);
        // The parent is checked because the geometry set below is relative to it: under another
        // parent the control would land in the wrong place.
        if (control == nullptr || control->parentWidget() != container) {
            throw std::logic_error(std::string(spec.name) + " is not made in its container");
        }
        // Named before the caption is set, since showCaption puts the object name in its error,
        // and later rows find their container by it.
        control->setObjectName(QString::fromLatin1(spec.name));
        // Only direct children of the window are shifted by clientOrigin; a control in a frame
        // already moves with its frame, and would be shifted twice.
        control->setGeometry(container == &window ? spec.rect().translated(clientOrigin)
                                                  : spec.rect());
        if (spec.caption != nullptr) {
            showCaption(control, QString::fromUtf8(spec.caption));
        }
        if (spec.accessibleName != nullptr) {
            control->setAccessibleName(QString::fromUtf8(spec.accessibleName));
        }
        if (spec.accessibleDescription != nullptr) {
            control->setAccessibleDescription(QString::fromUtf8(spec.accessibleDescription));
        }
    }

    QWidget* previous = nullptr;
    QWidget* first = nullptr;
    for (const ControlSpec* spec : tabChain(table)) {
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(spec->name));
        if (previous != nullptr) {
            // Links neighbours pair by pair: a chain A, B, C gives the calls (A, B) and (B, C).
            QWidget::setTabOrder(previous, control);
        } else {
            first = control;
        }
        previous = control;
    }
    return first;
}

}  // namespace windows

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <functional>
#include <span>
#include <vector>

#include "windows/controls/twips.h"

class QWidget;

namespace windows {

/// What a control is, as a window's table names it.
enum class ControlKind {
    Frame,
    FolderList,
    DriveList,
    FileList,
    Label,
    ComboBox,
    TextBox,
    Shape,
    CheckBox,
    PushButton,
    Picture,
};

/// One control of a window: its name (the widget's objectName), kind, container, place in twips,
/// tab index, caption, and what a screen reader says of it. A window is a table of these, built
/// by buildControls and checked, row by row, by the window's tests.
struct ControlRow {
    const char* name;
    ControlKind kind;
    /// The frame it sits in, or nullptr for the window's client area.
    const char* container;
    int left, top, width, height;
    /// Its place in the Tab order; kinds that take no focus keep theirs, skipped by the chain.
    /// -1 where the control has none at all.
    int tab;
    /// The caption or text it shows (UTF-8), or nullptr where it shows none of its own.
    const char* caption;
    /// The accessible name (UTF-8), or nullptr where the caption names it.
    const char* accessibleName;
    /// The accessible description (UTF-8), or nullptr for none.
    const char* accessibleDescription;

    constexpr QRect rect() const { return twipsRect(left, top, width, height); }
};

using ControlTable = std::span<const ControlRow>;

/// Whether a control of `kind` takes the keyboard focus, and so has a place in the Tab chain.
constexpr bool takesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::Frame:
        case ControlKind::Label:
        case ControlKind::Shape:
        case ControlKind::Picture:
            return false;
        default:
            return true;
    }
}

/// Makes the widget for one row of a table, a child of `container`; it may also hand back one
/// that a part of the window already made there under that name.
using ControlMaker = std::function<QWidget*(const ControlRow& entry, QWidget* container)>;

/// Builds `window`'s controls in the table's order (a frame before what it holds): each made by
/// `make`, named, placed, captioned and given its accessible name and description; then sets
/// the Tab order from the table. The window's client area starts at `clientOrigin` (the
/// window's top-left unless the window draws its own caption above it). Returns the first control
/// of that order, or nullptr if none takes the focus. Throws std::logic_error when the table names
/// a container that is not there or a control ends up in another container than its row says.
QWidget* buildControls(QWidget& window, ControlTable table, const ControlMaker& make,
                       QPoint clientOrigin = QPoint(0, 0));

/// The focus-taking rows of `table` in Tab order.
std::vector<const ControlRow*> tabChain(ControlTable table);

}  // namespace windows

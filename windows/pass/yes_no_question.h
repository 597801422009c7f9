// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

namespace windows {

/// Which answer Return and the box's focus start on.
enum class DefaultAnswer { kYes, kNo };

/// Asks `text` under `title` in an application-modal box over `window` with はい and いいえ
/// (Japanese whether or not Qt's own translation is installed), Escape answering いいえ: true for
/// はい.
bool askYesOrNo(QWidget* window, const QString& title, const QString& text, DefaultAnswer answer);

}  // namespace windows

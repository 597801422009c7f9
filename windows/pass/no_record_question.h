// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include "engine/platform_error.h"

namespace windows {

/// Why a record could not be written, in the user's words: the state folder and the trouble
/// (engine::RecordNotKept), or the error number for anything else.
QString whyNoRecord(const engine::PlatformError& why);

/// The question before a run whose record cannot be written (確認, いいえ the default and
/// Escape): true for はい. Asked over `window`; from another thread, on the window's thread
/// while the caller waits.
bool askToRunWithoutRecord(QWidget* window, const engine::PlatformError& why);

}  // namespace windows

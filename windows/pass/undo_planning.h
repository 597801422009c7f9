// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <optional>

#include "engine/pass_journal.h"
#include "engine/pass_session.h"
#include "engine/undo_plan.h"

namespace windows {

/// The plan `planner` makes for `pass` (engine::planInSession), or nothing when a message over
/// `window` has said why there is none (an old name taken, and which; the folder gone, and which;
/// the device failing).
std::optional<engine::UndoPlan> planFor(QWidget* window, const engine::PassOutcome& pass,
                                        engine::FileSystem& files, engine::UndoPlanner planner);

}  // namespace windows

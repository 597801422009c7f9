// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

#include "engine/pass_journal.h"
#include "engine/pass_record.h"
#include "engine/pass_session.h"
#include "engine/rename_plan.h"

namespace engine {

/// The one way a numbering, an undo and the recovery at start change a folder: `record` written
/// and flushed (through `journal`, when there is one), then `steps` made through `session`, then
/// the session's commit, and only once that succeeded the record marked finished. However the
/// steps end (done, failed, cancelled), what they did is committed before anything is said of
/// it, so the message that follows may be the last thing the user sees before the power goes.
/// A commit that fails leaves the record unfinished, for the next start to put the folder right,
/// and so do steps stopped by a device that went (PlatformError::isDeviceUnavailable): what they
/// made may still be in the folder.
///
/// `plan` is a numbering's plan, which the journal keeps for its undo. Throws what the steps
/// threw, after the commit; else what the commit threw.
void runRecorded(PassSession& session, PassJournal* journal, const PassRecord& record,
                 const std::function<void()>& steps, std::vector<PlanStep> plan = {});

}  // namespace engine

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/file_operations.h"
#include "engine/pass_journal.h"
#include "engine/pass_record.h"
#include "engine/undo_plan.h"

// What is done at start with the record of a pass that a crash cut short: its folder put back as
// it was before the pass (planUndo over outcomeOf), or left as it is with no file under a
// temporary name (planLeaveAsIs).

namespace engine {

/// The pass a record describes, as its undo needs it, marked as cut short. The record of an undo
/// cut short reads as the moves it made, so that taking it back puts the folder as the pass before
/// it left it; the copies it removed are gone and stay so.
PassOutcome outcomeOf(const PassRecord& record);

/// Whether the folder still holds any file of the pass, under its old name or its new or
/// temporary one: false for a folder that is gone or a drive that is not mounted now.
bool folderHoldsThePass(const PassOutcome& pass, FileOperations& files);

/// Leaves the folder as the pass left it, but for a file parked under a temporary name: that one
/// gets its new name when it is free, else its old name; when both are taken by files of its
/// own cycle, moved part way, that cycle is taken back (planUndo), as a failure inside it does.
/// A copy cut short under its new name (PartialCopies) is removed, and so are the hidden
/// copies the pass left without a name. Throws what planUndo throws.
UndoPlan planLeaveAsIs(const PassOutcome& pass, FileOperations& files);

}  // namespace engine

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/file_operations.h"
#include "engine/pass_progress.h"
#include "engine/rename_plan.h"

namespace engine {

/// Makes the plan's steps with `files`, in order. The first failure stops it there and is
/// thrown on: files done keep their new names, later files are untouched. A move of a chain or
/// a cycle that failed after its copy was made (its delete refused) first removes that copy,
/// still exactly as it made it, so that the file is under its old name alone. A cycle is made as a
/// whole or not at all: a failure inside one first moves the files of that cycle that were
/// moved back to their old names, the parked one last, so that no file is left under the
/// temporary name. Putting back stops at the first move that fails too (the device is gone),
/// and every file is still whole under its old, new or temporary name.
///
/// `progress`, when given, hears of every file before its step and after it (a cycle's parked
/// file once, when it reaches its new name); a PassCancelled it throws before a file stops the
/// steps as a failure does.
///
/// A PlatformError thrown on names the file of the failed step in its cause (its old name and
/// the new name it was to get), where nothing nearer the failure did.
///
/// `tally`, when given, is kept up to date step by step, so that it tells what was done when
/// carryOut throws too.
struct CarryOutTally {
    bool touched = false;  ///< a step was begun: the folder may have changed
    int renamed = 0;       ///< files under their new names now (a cycle put back has none)
};
void carryOut(const RenamePlan& plan, FileOperations& files, PassProgress* progress = nullptr,
              CarryOutTally* tally = nullptr);

/// The number of files the plan's steps give new names: every step but a cycle's parking.
int filesToHandle(const RenamePlan& plan);

}  // namespace engine

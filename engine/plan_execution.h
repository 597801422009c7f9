// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/file_operations.h"
#include "engine/rename_plan.h"

namespace engine {

/// Makes the plan's steps with `files`, in order. The first failure stops it there and is
/// thrown on: files done keep their new names, later files are untouched. A cycle is made as a
/// whole or not at all: a failure inside one first moves the files of that cycle that were
/// moved back to their old names, the parked one last, so that no file is left under the
/// temporary name. Putting back stops at the first move that fails too (the device is gone),
/// and every file is still whole under its old, new or temporary name.
void carryOut(const RenamePlan& plan, FileOperations& files);

}  // namespace engine

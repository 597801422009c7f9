// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>

#include "engine/file_identity.h"
#include "engine/file_operations.h"
#include "engine/pass_journal.h"

namespace engine {

/// A copy that a crash cut short under the name it was being written to, as file systems that
/// can give a finished copy its name neither by a no-replace rename nor by a hard link leave it
/// (the copy is written straight into its new name there), beside its whole original.
struct PartialCopy {
    FileIdentity partial;   ///< what the step's new name holds
    FileIdentity original;  ///< the file it was copied from, under the step's old name
};

/// In a pass a crash cut short (pass.cutShort), whether step `step`'s new name holds such a copy
/// of the step's file: a file that is neither that file nor a finished copy of it (the same size
/// and modification time), no longer than it, while the file is still there under the step's old
/// name with its contents unchanged. Never a file of the pass as it was before the pass, nor one
/// under a name that a file of the pass held before the pass, unless that file has moved on from
/// it whole. Whether its bytes are all the original's is for FileOperations::removePartialCopy to
/// check. Asks `files` only what names hold; throws what they throw.
std::optional<PartialCopy> findPartialCopy(const PassOutcome& pass, std::size_t step,
                                           FileOperations& files);

}  // namespace engine

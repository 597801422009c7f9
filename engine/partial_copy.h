// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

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

/// The copies cut short in a pass a crash cut short (pass.cutShort), looked for step by step.
/// What every step asks of the whole pass is gathered once, so that looking through a pass of
/// any size costs a look-up per step, not a walk over the pass. `pass` must outlive it.
class PartialCopies {
public:
    explicit PartialCopies(const PassOutcome& pass);

    /// Whether step `step`'s new name holds such a copy of the step's file: a file that is
    /// neither that file nor a finished copy of it (the same size and modification time), no
    /// longer than it, while the file is still there under the step's old name with its contents
    /// unchanged. Never a file of the pass as it was before the pass, nor one under a name that a
    /// file of the pass held before the pass, unless that file has moved on from it whole.
    /// Whether its bytes are all the original's is for FileOperations::removePartialCopy to
    /// check. Asks `files` only what names hold; throws what they throw.
    std::optional<PartialCopy> find(std::size_t step, FileOperations& files) const;

private:
    const PassOutcome& m_pass;
    /// Device and inode of each file of the pass, before the pass.
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_files;
    /// Size and modification time of each, which a finished copy of it has too.
    std::set<std::pair<std::int64_t, std::int64_t>> m_contents;
    /// The steps that moved a file away from each old name, in the pass's order.
    std::unordered_map<std::string_view, std::vector<std::size_t>> m_movedFrom;
};

}  // namespace engine

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/failure_cause.h"
#include "engine/file_operations.h"
#include "engine/number_text.h"
#include "engine/pass_request.h"

// The plan of file operations worked out from what one press of the Execute button asks for,
// before any file is touched.

namespace engine {

/// One file operation of a plan.
struct PlanStep {
    enum class Kind {
        kCopy,        ///< keep ticked: copyFile(from, to)
        kMove,        ///< keep not ticked: copyThenDelete(from, to)
        kPark,        ///< a cycle's first file moved out of the way: from its old name to `to`,
                      ///< the cycle's temporary name
        kUnpark,      ///< that file moved on from the temporary name to its new name, last of
                      ///< its cycle
        kChangeCase,  ///< in a folder that folds letter case, a file given its own name in
                      ///< another case: changeCase(from, to), the old files kept or not
    };
    Kind kind;
    std::string from;
    std::string to;
    /// For the steps of a cycle (kPark, the kMoves that follow it, kUnpark): where the cycle
    /// begins in `steps`, so that a failure inside it can put the cycle back. -1 elsewhere.
    int cycleStart = -1;
};

/// Every file operation of a pass, in the order they are to be made, so that each name is free
/// when it is used: a chain of renames (a to b's name, b to c's name) runs from its free end,
/// a cycle takes one temporary name. Files whose new name is their own name have no step; in a
/// folder that folds letter case, a file whose new name is its own in another case has a
/// kChangeCase step, and another selected file's old name in another case is a link of a chain.
struct RenamePlan {
    std::string folder;
    std::vector<PlanStep> steps;
    /// The running number went past 32767 after the last numbered file: the pass fails once
    /// the steps are done.
    bool endsInOverflow = false;
    /// When it does: the last file that has a number (oldName, newName) and the first one left
    /// without (value, empty when there is none), for the failure's details.
    FailureCause overflow;
};

/// The temporary name of a cycle's file: visible in the file list (not hidden, its old name
/// and extension kept, so the list's pattern still shows it) and saying what it is.
inline constexpr char kTemporaryPrefix[] = "ズラリオ作業中_";

/// Works out the plan for `request`, asking `files` only how the folder compares names (once)
/// and whether names exist. The numbers,
/// widths and name parts are those of the list order, exactly as a file-by-file pass gives
/// them; only the order of the operations differs.
///
/// Throws PlatformError, before any file is touched, when a new name is taken by anything the
/// pass does not itself move away first (an unselected file, a folder, a link, a selected file
/// that stays because the old files are kept; its cause lists them all), when a new name cannot be
/// made (kBadFileName), when the start value is out of range (kOverflow), or when the same name is
/// selected twice.
RenamePlan makePlan(const PassRequest& request, FileOperations& files);

}  // namespace engine

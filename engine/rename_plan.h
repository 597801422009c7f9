// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/file_operations.h"
#include "engine/number_text.h"
#include "engine/pass_inputs.h"

// What one press of the Execute button asks for, read from the window once, and the plan of
// file operations worked out from it before any file is touched.

namespace engine {

/// The pass inputs, read once. The window takes no input while a pass runs, so nothing can
/// change between the reading and the last file.
struct PassRequest {
    std::string folder;                      ///< raw bytes
    std::vector<std::string> selectedNames;  ///< in the file list's order, top to bottom
    std::string startText;
    NameParts parts;
    bool keepOldFiles = true;
};

/// Reads every input once, in the order the checks need them. Throws what the inputs throw.
PassRequest readRequest(const PassInputs& inputs);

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
/// that stays because the old files are kept), when a new name cannot be made (kBadFileName),
/// when the start value is out of range (kOverflow), or when the same name is selected twice.
RenamePlan makePlan(const PassRequest& request, FileOperations& files);

}  // namespace engine

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_identity.h"

namespace engine {

/// What a pass (or the undo of one) is about to do, written before its first change so that a
/// pass cut short by a crash can be put right afterwards. How far it got is not written: the
/// identities let the folder itself tell.
struct PassRecord {
    enum class Kind { kPass, kUndo };
    struct Step {
        enum class Kind {
            kCopy,        ///< keep ticked: `from` copied to `to`
            kMove,        ///< `from` moved to `to`
            kPark,        ///< a cycle's first file moved to its temporary name `to`
            kUnpark,      ///< that file moved on from the temporary name to `to`
            kRemoveCopy,  ///< undo: the copy `from` removed
            kMoveBack,    ///< undo: `from` moved back to `to`
        };
        Kind kind;
        std::string from;
        std::string to;
        /// The file the step handles, as it was before the pass (kUnpark: the parked file as it
        /// was under its old name; undo: as the undo found it).
        FileIdentity file;
    };

    Kind kind = Kind::kPass;
    std::string folder;
    bool keepOldFiles = true;
    /// How the names of the hidden copies the pass makes in its folder begin, before each gets
    /// its name (FileOperations::hiddenNamePrefix); empty in a record from before records said.
    std::string hiddenPrefix;
    std::vector<Step> steps;
    bool finished = false;
};

/// The record as text: a line per fact, names with their bytes escaped so that any name (line
/// breaks and all) reads back exactly, and a last line that tells a whole record from one cut
/// short. The finished mark is one byte at kFinishedMarkOffset, so that it can be set in place.
std::string formatRecord(const PassRecord& record);

/// Reads a record back; nothing when the text is not a whole record of this format.
std::optional<PassRecord> parseRecord(const std::string& text);

inline constexpr std::size_t kFinishedMarkOffset = 15;
inline constexpr char kFinishedMark[] = "F";

}  // namespace engine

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

/// The record as text. Its first line names the format, carries the finished mark and a check
/// value of everything after it (the length of the whole text and a CRC-32 of the lines that
/// follow); then a line per fact, names with their bytes escaped so that any name (line breaks
/// and all) reads back exactly, and a last line. The finished mark is a word at
/// kFinishedMarkOffset, so that it can be set in place: the check leaves it out on purpose, and
/// the two words it can be differ in every byte, so that damage to it reads as no record.
std::string formatRecord(const PassRecord& record);

/// Reads a record back; nothing when the text is not a whole record of this format, or fails
/// its check (cut short, or any byte changed since it was written). Records of the format before
/// the check still read, as they did.
std::optional<PassRecord> parseRecord(const std::string& text);

/// The folder a text that parseRecord refuses still names, as far as its line for it reads,
/// to tell the user which folder a damaged record was about; nothing when no such line reads.
std::optional<std::string> folderNamedIn(const std::string& text);

/// What the first line of the record begins with; the finished mark follows it.
inline constexpr char kRecordFormat[] = "ZURARIO-PASS 2 ";
inline constexpr std::size_t kFinishedMarkOffset = sizeof kRecordFormat - 1;
inline constexpr char kFinishedMark[] = "done";
inline constexpr char kRunningMark[] = "open";
static_assert(sizeof kFinishedMark == sizeof kRunningMark);

}  // namespace engine

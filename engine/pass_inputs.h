// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace engine {

/// What the renaming pass reads from the main window. The pass reads every value once, before
/// it touches any file (readRequest), since the window takes no input while it runs; an
/// implementation may read its controls afresh on every call all the same. Any call may throw
/// engine::PlatformError; the pass reports it like any other failure.
class PassInputs {
public:
    virtual ~PassInputs() = default;

    /// The number of names the file list shows.
    virtual int entryCount() const = 0;
    /// The bare file name at `index` (from 0, top to bottom), as raw bytes.
    virtual std::string entryName(int index) const = 0;
    /// Whether the entry at `index` is selected.
    virtual bool entrySelected(int index) const = 0;
    /// The folder whose files the file list shows: an absolute path, raw bytes.
    virtual std::string folderPath() const = 0;

    /// The start value as typed (UTF-8).
    virtual std::string startText() const = 0;
    /// The name part before the number, as typed (the bytes a file name gets).
    virtual std::string textBefore() const = 0;
    /// The name part after the number, as typed.
    virtual std::string textAfter() const = 0;
    /// The extension of the new names, without the dot, as typed.
    virtual std::string extension() const = 0;
    /// Ticked: the old files stay. Not ticked: each old file is deleted after its copy.
    virtual bool keepOldFiles() const = 0;
};

}  // namespace engine

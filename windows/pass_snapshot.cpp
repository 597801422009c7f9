// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/pass_snapshot.h"

namespace windows {

// Copies the inputs of a pass in the constructor and afterwards answers from those copies alone,
// without going back to the controls. Names and selection flags fill two vectors in one loop, so
// they have equal length and share their indexes.
PassSnapshot::PassSnapshot(const engine::PassInputs& controls)
    : m_folder(controls.folderPath()),
      m_startText(controls.startText()),
      m_textBefore(controls.textBefore()),
      m_textAfter(controls.textAfter()),
      m_extension(controls.extension()),
      m_keepOldFiles(controls.keepOldFiles()) {
    const int count = controls.entryCount();
    m_names.reserve(static_cast<std::size_t>(count));
    m_selected.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        // An unselected entry still takes a slot, with an empty name, to keep the indexes aligned:
        // if only the second of three is selected, the names are "", its name, "".
        const bool selected = controls.entrySelected(index);
        // The pass asks only for the names of selected entries.
        m_names.push_back(selected ? controls.entryName(index) : std::string());
        m_selected.push_back(selected);
    }
}

std::string PassSnapshot::entryName(int index) const {
    return index >= 0 && index < entryCount() ? m_names[static_cast<std::size_t>(index)]
                                              : std::string();
}

bool PassSnapshot::entrySelected(int index) const {
    // The range test runs before the subscript, so a negative or too large index gives false.
    return index >= 0 && index < entryCount() && m_selected[static_cast<std::size_t>(index)];
}

}  // namespace windows

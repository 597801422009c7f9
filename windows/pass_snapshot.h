// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/pass_inputs.h"

namespace windows {

/// The pass inputs read once, on the thread that owns the controls, for a pass that runs on
/// another thread: no control may be touched from there. While the pass runs the window takes no
/// input, so every value stays what the controls show; this only reads each of them once.
class PassSnapshot final : public engine::PassInputs {
public:
    /// Reads everything `controls` gives. Throws what they throw.
    explicit PassSnapshot(const engine::PassInputs& controls);

    int entryCount() const override { return static_cast<int>(m_names.size()); }
    std::string entryName(int index) const override;
    bool entrySelected(int index) const override;
    std::string folderPath() const override { return m_folder; }
    std::string startText() const override { return m_startText; }
    std::string textBefore() const override { return m_textBefore; }
    std::string textAfter() const override { return m_textAfter; }
    std::string extension() const override { return m_extension; }
    bool keepOldFiles() const override { return m_keepOldFiles; }

private:
    std::vector<std::string> m_names;
    std::vector<bool> m_selected;
    std::string m_folder;
    std::string m_startText;
    std::string m_textBefore;
    std::string m_textAfter;
    std::string m_extension;
    bool m_keepOldFiles = true;
};

}  // namespace windows

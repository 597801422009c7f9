// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/message_sink.h"
#include "engine/messages.h"
#include "engine/pass_inputs.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

/// The file list and the name boxes as the main window would give them: a list of names, which
/// of them are selected, and the texts typed. Starts with "1", no text before or after, the
/// extension "jpg" and the keep option ticked.
struct ListInputs : engine::PassInputs {
    std::string folder;
    std::vector<std::string> names;
    std::vector<bool> selected;
    std::string start = "1";
    std::string before;
    std::string after;
    std::string ext = "jpg";
    bool keep = true;

    /// Selects exactly the entries at `indexes`.
    void select(std::initializer_list<int> indexes);
    /// Selects every entry.
    void selectAll() { selected.assign(names.size(), true); }

    int entryCount() const override { return static_cast<int>(names.size()); }
    std::string entryName(int i) const override { return names.at(static_cast<std::size_t>(i)); }
    bool entrySelected(int i) const override { return selected.at(static_cast<std::size_t>(i)); }
    std::string folderPath() const override { return folder; }
    std::string startText() const override { return start; }
    std::string textBefore() const override { return before; }
    std::string textAfter() const override { return after; }
    std::string extension() const override { return ext; }
    bool keepOldFiles() const override { return keep; }
};

/// One message box as the pass showed it.
struct Shown {
    std::string text;
    std::string title;
    engine::MessageStyle style;
    bool operator==(const Shown&) const = default;
};

/// Keeps every message the pass shows, in order.
struct MessageLog : engine::MessageSink {
    std::vector<Shown> shown;
    void showMessage(const std::string& text, const std::string& title,
                     engine::MessageStyle style) override {
        shown.push_back({text, title, style});
    }
};

inline const Shown kFinished{engine::messages::kFinished, engine::messages::kFinishedTitle,
                             engine::MessageStyle::Plain};
inline const Shown kFailed{engine::messages::kFailed, engine::messages::kErrorTitle,
                           engine::MessageStyle::Warning};
inline const Shown kDeviceUnavailable{engine::messages::kDeviceUnavailable,
                                      engine::messages::kErrorTitle, engine::MessageStyle::Warning};

}  // namespace testing_support

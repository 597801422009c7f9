// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/message_sink.h"
#include "engine/messages.h"
#include "engine/pass_request.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

/// A request as the main window reads it, numbered from "1" with no text before or after, the
/// extension "jpg" and the keep option ticked, until a test says otherwise.
struct JpgRequest : engine::PassRequest {
    JpgRequest() {
        startText = "1";
        parts.extension = "jpg";
    }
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

/// What a pass or an undo calls to refresh a file list that no test shows.
inline void noRefresh() {}

inline const Shown kFinished{engine::messages::kFinished, engine::messages::kFinishedTitle,
                             engine::MessageStyle::Plain};
inline const Shown kFailed{engine::messages::kFailed, engine::messages::kErrorTitle,
                           engine::MessageStyle::Warning};
inline const Shown kDeviceUnavailable{engine::messages::kDeviceUnavailable,
                                      engine::messages::kErrorTitle, engine::MessageStyle::Warning};

}  // namespace testing_support

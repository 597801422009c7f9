// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/failure_cause.h"

namespace engine {

/// The two looks of a message box: with the warning (exclamation) icon, or with no icon.
enum class MessageStyle : int { Plain = 0, Warning = 48 };

/// Shows the user a modal message with one OK button and returns when it is dismissed.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const std::string& text, const std::string& title,
                             MessageStyle style) = 0;
    /// A failure's message, with what is known of its cause (`errorNumber` the platform's
    /// number) for a sink that can show it beside the text; by default the text alone.
    virtual void showFailure(const std::string& text, const std::string& title, MessageStyle style,
                             int errorNumber, const FailureCause& cause) {
        static_cast<void>(errorNumber);
        static_cast<void>(cause);
        showMessage(text, title, style);
    }
};

}  // namespace engine

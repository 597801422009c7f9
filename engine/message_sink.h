// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace engine {

/// The two looks of a message box: with the warning (exclamation) icon, or with no icon.
enum class MessageStyle : int { Plain = 0, Warning = 48 };

/// Shows the user a modal message with one OK button and returns when it is dismissed.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const std::string& text, const std::string& title,
                             MessageStyle style) = 0;
};

}  // namespace engine

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>

#include "engine/message_sink.h"

namespace windows {

/// Shows `text` under `title` in a modal message box over `parent` with one OK button and
/// returns when the user has dismissed it, with the warning icon or none as `style` says.
/// Application-modal, so nothing else takes input while it is up. `details`, when not empty,
/// is shown under Qt's button for them (詳細を表示...), the text itself staying as it is.
void showMessageBox(QWidget* parent, const QString& text, const QString& title,
                    engine::MessageStyle style, const QString& details = {});

/// The renaming pass's message boxes: each message becomes a modal QMessageBox over `parent`.
/// The texts arrive as UTF-8. Does not own `parent`; if it is gone the box has no owner.
class QtMessageBox final : public engine::MessageSink {
public:
    explicit QtMessageBox(QWidget* parent);

    void showMessage(const std::string& text, const std::string& title,
                     engine::MessageStyle style) override;
    /// The failure's text with its cause as the box's details (failureDetails).
    void showFailure(const std::string& text, const std::string& title, engine::MessageStyle style,
                     int errorNumber, const engine::FailureCause& cause) override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace windows

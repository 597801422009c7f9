// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace windows {

/// The About box: the program icon, the program's name, version and platform, a short notice,
/// and an OK button that closes it.
///
/// A fixed-size tool window without minimise and maximise buttons, kept off the task bar (on
/// Wayland it draws its own caption with a close button alone, above its client area); a
/// top-level window of its own whatever `parent` is (a parent only owns it), deleted when it is
/// closed, so that each showing starts afresh. Like any main window it keeps the program running
/// while it is open. Its controls are `Image1`, `Label1` to `Label4` and `Command1`.
class Form4 final : public QWidget {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr);

    /// Closes the About box.
    void Command1_Click();

    /// Where its client area, which holds the controls, starts: the window's top-left, or below
    /// the caption it draws itself.
    QPoint clientOrigin() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void createControls();
    void connectEvents();

    const bool m_ownCaption;
    QLabel* m_Image1 = nullptr;
    QLabel* m_Label1 = nullptr;
    QPushButton* m_Command1 = nullptr;
};

}  // namespace windows

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

namespace windows {

/// The help window: two fixed pictures, the main window in use and the operating procedure,
/// on white. It holds no logic; it closes with its close box.
///
/// A top-level window of its own whatever `parent` is (a parent only owns it), deleted when it
/// is closed, so that each showing starts afresh. Its controls are `Image1` and `Image2`.
class Form2 final : public QWidget {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

private:
    void createControls();

    QLabel* m_Image1 = nullptr;
    QLabel* m_Image2 = nullptr;
};

}  // namespace windows

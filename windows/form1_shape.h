// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace windows {

/// A shape control: a circle filled solid black that fills the control's rectangle. It draws
/// only and takes neither focus nor clicks.
class FilledCircle final : public QWidget {
public:
    explicit FilledCircle(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace windows

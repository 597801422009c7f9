// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace windows {

/// A shape control: a solid circle that fills the control's rectangle, in the palette's text
/// colour (black in the default scheme, light in a dark one). It draws only and takes neither
/// focus nor clicks.
class FilledCircle final : public QWidget {
    Q_OBJECT
public:
    explicit FilledCircle(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace windows

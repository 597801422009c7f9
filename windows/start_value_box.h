// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

namespace windows {

/// An editable combo box whose list, when opened, highlights the item that equals the text in
/// the box, if there is one, rather than the item last picked from it.
class StartValueBox final : public QComboBox {
    Q_OBJECT
public:
    explicit StartValueBox(QWidget* parent = nullptr);

    void showPopup() override;
};

}  // namespace windows

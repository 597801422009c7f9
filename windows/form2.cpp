// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/form2.h"

#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QShortcut>

#include "resources/resource_paths.h"
#include "resources/scaled_icons.h"
#include "windows/controls/control_table.h"
#include "windows/controls/twips.h"
#include "windows/desktop/accessible_roles.h"
#include "windows/desktop/screen_pictures.h"
#include "windows/form2_layout.h"

namespace windows {

namespace {

constexpr QPoint kWindowPosition(fromTwips(450), fromTwips(885));
// The outer size leaves too little room under the caption for the tall picture, so the
// client area is the pictures' extent with a small right and bottom margin.
constexpr QSize kClientSize(727, 491);

}  // namespace

Form2::Form2(QWidget* parent) : QWidget(parent, Qt::Window) {
    installAccessibleRoles();
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("簡易ヘルプ"));
    setWindowIcon(resources::helpIcon().windowIcon());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    move(kWindowPosition);
    resize(kClientSize);
    createControls();
}

void Form2::createControls() {
    buildControls(*this, kForm2Controls, [](const ControlRow&, QWidget* container) {
        auto* picture = new QLabel(container);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return picture;
    });
    m_Image1 = findChild<QLabel*>(QStringLiteral("Image1"));
    m_Image2 = findChild<QLabel*>(QStringLiteral("Image2"));
    showPictureForScreen(m_Image1, resources::kHelpWindowPicture, resources::kHelpWindowPicture2x);
    showPictureForScreen(m_Image2, resources::kHelpStepsPicture, resources::kHelpStepsPicture2x);
    // Escape closes it, as it closes the About box.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
}

}  // namespace windows

// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/form2.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>

#include "resources/resource_paths.h"
#include "resources/scaled_icons.h"
#include "windows/twips.h"

namespace windows {

namespace {

constexpr QPoint kWindowPosition(fromTwips(450), fromTwips(885));
// The outer size leaves too little room under the caption for the tall picture, so the
// client area is the pictures' extent with a small right and bottom margin.
constexpr QSize kClientSize(727, 491);

QLabel* picture(QWidget* parent, const QString& name, const QRect& rect, const QString& path) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setPixmap(QPixmap(path));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

Form2::Form2(QWidget* parent) : QWidget(parent, Qt::Window) {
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
    m_Image1 = picture(this, QStringLiteral("Image1"), twipsRect(120, 360, 7560, 5865),
                       resources::kHelpWindowPicture);
    m_Image2 = picture(this, QStringLiteral("Image2"), twipsRect(7680, 120, 3195, 7215),
                       resources::kHelpStepsPicture);
}

}  // namespace windows

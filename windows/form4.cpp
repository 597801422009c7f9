// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/form4.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include "resources/scaled_icons.h"
#include "windows/japanese_font.h"
#include "windows/screen_pictures.h"
#include "windows/twips.h"

namespace windows {

namespace {

constexpr QPoint kWindowPosition(fromTwips(1140), fromTwips(1515));
// The outer size less a tool window's thin frame and small caption: the OK button's right and
// bottom edges keep the original's margins.
constexpr QSize kClientSize(302, 115);
constexpr qreal kLabel1PointSize = 12;

QLabel* label(QWidget* parent, const QString& name, const QRect& rect, const QString& text) {
    auto* control = new QLabel(text, parent);
    control->setObjectName(name);
    control->setGeometry(rect);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return control;
}

}  // namespace

Form4::Form4(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    // A tool window would not keep the program alive; this one must, as the program ends only
    // when its last window is closed.
    setAttribute(Qt::WA_QuitOnClose);
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowIcon(resources::programIcon().windowIcon());
    setFont(windowFont());
    move(kWindowPosition);
    setFixedSize(kClientSize);
    createControls();
    connectEvents();
}

void Form4::createControls() {
    m_Image1 = new QLabel(this);
    m_Image1->setObjectName(QStringLiteral("Image1"));
    m_Image1->setGeometry(twipsRect(240, 240, 480, 480));
    showIconForScreen(m_Image1, resources::programIcon());

    m_Label1 = label(this, QStringLiteral("Label1"), twipsRect(960, 240, 3135, 375),
                     QStringLiteral("ズラリオ"));
    m_Label1->setFont(labelFont(kLabel1PointSize, true));
    m_Label2 = label(this, QStringLiteral("Label2"), twipsRect(960, 720, 1095, 255),
                     QStringLiteral("Version １．０"));
    m_Label3 = label(this, QStringLiteral("Label3"), twipsRect(2160, 720, 1335, 255),
                     QStringLiteral("For Ｗｉｎｄｏｗ９５"));
    m_Label4 = label(this, QStringLiteral("Label4"), twipsRect(960, 960, 2895, 255),
                     QStringLiteral("ファイルに通し番号を付けます"));

    m_Command1 = new QPushButton(QStringLiteral("ＯＫ"), this);
    m_Command1->setObjectName(QStringLiteral("Command1"));
    m_Command1->setGeometry(twipsRect(3120, 1320, 1215, 375));
    // The only control that takes the focus: Enter or Space presses it at once.
    m_Command1->setFocus();
}

void Form4::connectEvents() {
    connect(m_Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    // A box with one button answers Enter and Escape as that button, as a dialog box does.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter),
                                    QKeySequence(Qt::Key_Escape)}) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, &Form4::Command1_Click);
    }
}

void Form4::Command1_Click() {
    close();
}

}  // namespace windows

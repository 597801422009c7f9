// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "browser/file_browser.h"
#include "engine/pass.h"
#include "platform/posix_file_operations.h"
#include "resources/scaled_icons.h"
#include "windows/form1_busy_cursor.h"
#include "windows/form1_pass_inputs.h"
#include "windows/form1_picture.h"
#include "windows/form1_shape.h"
#include "windows/form2.h"
#include "windows/form4.h"
#include "windows/japanese_font.h"
#include "windows/qt_message_box.h"
#include "windows/screen_pictures.h"
#include "windows/twips.h"

namespace windows {

namespace {

constexpr QPoint kWindowPosition(fromTwips(1125), fromTwips(1725));
// The client area that holds every control with the original's small right and bottom margins.
constexpr QSize kClientSize(498, 371);
constexpr qreal kLabel2PointSize = 9.75;

template <typename Control>
Control* place(Control* control, const QString& name, const QRect& rect) {
    control->setObjectName(name);
    control->setGeometry(rect);
    return control;
}

/// Shows the window `window` points at, making it first if there is none (it deletes itself when
/// closed), and brings it to the front: there is never a second copy.
template <typename Window>
void showOnce(QPointer<QWidget>& window) {
    if (window.isNull()) {
        // No parent: closing the main window must leave this one open.
        window = new Window();
    }
    window->show();
    window->raise();
    window->activateWindow();
}

/// The pass's messages: the busy cursor gives way before a box asks the user for a click.
class PassMessages final : public engine::MessageSink {
public:
    PassMessages(QWidget* owner, BusyCursor& busy) : m_boxes(owner), m_busy(busy) {}

    void showMessage(const std::string& text, const std::string& title,
                     engine::MessageStyle style) override {
        m_busy.release();
        m_boxes.showMessage(text, title, style);
    }

private:
    QtMessageBox m_boxes;
    BusyCursor& m_busy;
};

}  // namespace

Form1::Form1(const std::string& startFolder, QWidget* parent)
    : QWidget(parent), m_fileOperations(std::make_unique<platform::PosixFileOperations>()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ズラリオ"));
    setWindowIcon(resources::programIcon().windowIcon());
    setFont(windowFont());
    move(kWindowPosition);
    resize(kClientSize);
    createControls(startFolder);
    connectEvents();
    setUpTabOrder();
}

Form1::~Form1() {
    // The help window and the About box have no parent, so that closing this window leaves
    // them open; they go when the main window itself is destroyed.
    delete m_form2.data();
    delete m_form4.data();
}

void Form1::createControls(const std::string& startFolder) {
    m_Frame1 = place(new QGroupBox(QStringLiteral("ファイルの選択"), this), "Frame1",
                     twipsRect(240, 120, 7215, 3855));
    m_browser = new browser::FileBrowser(
        m_Frame1, startFolder,
        [this](const QString& text, const QString& title, engine::MessageStyle style) {
            showMessageBox(this, text, title, style);
        });
    m_browser->dir1()->setGeometry(twipsRect(120, 240, 3255, 3180));
    m_browser->drive1()->setGeometry(twipsRect(120, 3480, 3255, 300));
    m_browser->file1()->setGeometry(twipsRect(3480, 240, 3615, 3120));
    m_browser->label2()->setGeometry(twipsRect(3600, 3480, 1335, 255));
    m_browser->label2()->setFont(labelFont(kLabel2PointSize));
    m_browser->combo1()->setGeometry(twipsRect(4920, 3480, 1455, 300));

    createNameFields();

    m_Frame3 = place(new QGroupBox(this), "Frame3", twipsRect(240, 4920, 3375, 615));
    m_Check1 = place(new QCheckBox(QStringLiteral("古いファイルを残す"), m_Frame3), "Check1",
                     twipsRect(120, 240, 3015, 255));
    m_Check1->setChecked(true);

    m_Command1 = place(new QPushButton(QStringLiteral("実行"), this), "Command1",
                       twipsRect(3825, 4320, 1335, 1215));
    m_Command3 = place(new QPushButton(QStringLiteral("簡易 Help"), this), "Command3",
                       twipsRect(5400, 4440, 1335, 375));
    m_Command4 = place(new QPushButton(QStringLiteral("終了(閉じる)"), this), "Command4",
                       twipsRect(5400, 5040, 1335, 375));

    m_Image1 = place(new ClickablePicture(this), "Image1", twipsRect(6960, 4080, 480, 480));
    showIconForScreen(m_Image1, resources::smileyIcon());
    usePointingHandForScreen(m_Image1);
}

void Form1::createNameFields() {
    m_Frame2 = place(new QGroupBox(QStringLiteral("作成するファイルネーム"), this), "Frame2",
                     twipsRect(255, 4065, 3375, 855));
    m_Text1 = place(new QLineEdit(m_Frame2), "Text1", twipsRect(120, 360, 1095, 300));
    m_Combo2 = place(new QComboBox(m_Frame2), "Combo2", twipsRect(1200, 360, 855, 300));
    // As the file type's box: editable through our own line edit, the pop-up built when opened.
    m_Combo2->setLineEdit(new QLineEdit(m_Combo2));
    // Typed values are taken as typed: nothing is completed and nothing joins the list.
    m_Combo2->setCompleter(nullptr);
    m_Combo2->setInsertPolicy(QComboBox::NoInsert);
    m_Combo2->addItems({"0", "00", "000", "1", "01", "001"});
    m_Combo2->setCurrentText(QStringLiteral("1"));
    m_Text2 = place(new QLineEdit(m_Frame2), "Text2", twipsRect(2025, 375, 615, 300));
    m_Shape1 = place(new FilledCircle(m_Frame2), "Shape1", twipsRect(2685, 540, 60, 75));
    m_Text3 = place(new QLineEdit(m_Frame2), "Text3", twipsRect(2790, 375, 510, 285));
}

void Form1::connectEvents() {
    connect(m_Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(m_Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(m_Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(m_Image1, &ClickablePicture::clicked, this, &Form1::Image1_Click);
}

void Form1::setUpTabOrder() {
    QWidget* const chain[] = {m_browser->drive1(),
                              m_browser->dir1(),
                              m_browser->file1(),
                              m_Command1,
                              m_Command3,
                              m_Command4,
                              m_browser->combo1(),
                              m_Combo2,
                              m_Text1,
                              m_Text2,
                              m_Check1,
                              m_Text3};
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
    // The window opens with the focus on the first control in the tab order.
    chain[0]->setFocus();
}

void Form1::Command1_Click() {
    BusyCursor busy;
    PassMessages messages(this, busy);
    const Form1PassInputs inputs(
        {m_browser->file1(), m_Combo2, m_Text1, m_Text2, m_Text3, m_Check1});
    engine::runPass(inputs, *m_fileOperations, messages, [this] { m_browser->refreshFileList(); });
}

void Form1::Command3_Click() {
    showOnce<Form2>(m_form2);
}

void Form1::Command4_Click() {
    QApplication::closeAllWindows();
    QApplication::quit();
}

void Form1::Image1_Click() {
    showOnce<Form4>(m_form4);
}

}  // namespace windows

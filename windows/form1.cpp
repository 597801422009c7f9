// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "browser/file_browser.h"
#include "browser/padded_row_delegate.h"
#include "engine/pass_journal.h"
#include "platform/posix_file_operations.h"
#include "platform/record_file.h"
#include "resources/scaled_icons.h"
#include "windows/accessible_roles.h"
#include "windows/background_pass.h"
#include "windows/caption_frame.h"
#include "windows/clickable_picture.h"
#include "windows/combo_box_text.h"
#include "windows/control_table.h"
#include "windows/filled_circle.h"
#include "windows/form1_layout.h"
#include "windows/form1_pass_inputs.h"
#include "windows/form2.h"
#include "windows/form4.h"
#include "windows/japanese_font.h"
#include "windows/qt_message_box.h"
#include "windows/screen_pictures.h"
#include "windows/twips.h"
#include "windows/undo.h"

namespace windows {

namespace {

constexpr QPoint kWindowPosition(fromTwips(1125), fromTwips(1725));
// The client area that holds every control with the original's small right and bottom margins.
constexpr QSize kClientSize(498, 371);
constexpr qreal kLabel2PointSize = 9.75;

// The lists of the combo boxes pad their rows as the file list does.
constexpr int kListRowPadding = 1;

/// Shows the window `window` points at, making it first if there is none (it deletes itself when
/// closed), and brings it to the front: there is never a second copy.
template <typename Window>
void showOnce(QPointer<QWidget>& window) {
    if (window.isNull()) {
        // No parent: closing the main window must leave this one open.
        window = new Window();
    }
    // A minimised window comes back as it was before.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

Form1::Form1(const std::string& startFolder, QWidget* parent)
    : QWidget(parent),
      m_fileOperations(std::make_unique<platform::PosixFileOperations>()),
      m_recordFile(std::make_unique<platform::RecordFile>(platform::RecordFile::defaultFolder())),
      m_journal(std::make_unique<engine::PassJournal>(*m_recordFile)),
      m_passTimer(std::make_unique<QtPassTimer>()),
      m_undoQuestion(askBeforeUndo),
      m_cutShortQuestion(askAboutCutShortPass) {
    installAccessibleRoles();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ズラリオ"));
    setWindowIcon(resources::programIcon().windowIcon());
    setFont(windowFont());
    move(kWindowPosition);
    resize(kClientSize);
    QWidget* first =
        buildControls(*this, kForm1Controls, [&](const ControlRow& entry, QWidget* container) {
            return makeControl(entry, container, startFolder);
        });
    setUpControls();
    connectEvents();
    // The window opens with the focus on the first control in the tab order.
    first->setFocus();
}

Form1::~Form1() {
    removePassRecord();
    // The help window and the About box have no parent, so that closing this window leaves
    // them open; they go when the main window itself is destroyed.
    delete m_form2.data();
    delete m_form4.data();
}

QWidget* Form1::makeControl(const ControlRow& entry, QWidget* container,
                            const std::string& startFolder) {
    switch (entry.kind) {
        case ControlKind::Frame:
            return new CaptionFrame(container);
        case ControlKind::TextBox:
            return new QLineEdit(container);
        case ControlKind::Shape:
            return new FilledCircle(container);
        case ControlKind::CheckBox:
            return new QCheckBox(container);
        case ControlKind::PushButton:
            return new QPushButton(container);
        case ControlKind::Picture:
            return new ClickablePicture(container);
        case ControlKind::ComboBox:
            if (container->objectName() == QLatin1String("Frame2")) {
                return new QComboBox(container);
            }
            [[fallthrough]];
        case ControlKind::FolderList:
        case ControlKind::DriveList:
        case ControlKind::FileList:
        case ControlKind::Label:
            break;
    }
    // The upper frame's controls are the file browser's, made together with the first of them.
    if (m_browser == nullptr) {
        m_browser = new browser::FileBrowser(
            container, startFolder,
            [this](const QString& text, const QString& title, engine::MessageStyle style) {
                showMessageBox(this, text, title, style);
            });
    }
    return container->findChild<QWidget*>(QString::fromLatin1(entry.name),
                                          Qt::FindDirectChildrenOnly);
}

void Form1::setUpControls() {
    m_Text1 = findChild<QLineEdit*>(QStringLiteral("Text1"));
    m_Text2 = findChild<QLineEdit*>(QStringLiteral("Text2"));
    m_Text3 = findChild<QLineEdit*>(QStringLiteral("Text3"));
    m_Combo2 = findChild<QComboBox*>(QStringLiteral("Combo2"));
    m_Check1 = findChild<QCheckBox*>(QStringLiteral("Check1"));
    m_Command1 = findChild<QPushButton*>(QStringLiteral("Command1"));
    m_Command3 = findChild<QPushButton*>(QStringLiteral("Command3"));
    m_Command4 = findChild<QPushButton*>(QStringLiteral("Command4"));
    m_Image1 = findChild<ClickablePicture*>(QStringLiteral("Image1"));

    m_browser->label2()->setFont(labelFont(kLabel2PointSize));
    // Read by a screen reader as the file-type box's name.
    m_browser->label2()->setBuddy(m_browser->combo1());

    // As the file type's box: editable through our own line edit, the pop-up built when opened.
    m_Combo2->setLineEdit(new QLineEdit(m_Combo2));
    // Typed values are taken as typed: nothing is completed and nothing joins the list.
    m_Combo2->setCompleter(nullptr);
    m_Combo2->setInsertPolicy(QComboBox::NoInsert);
    m_Combo2->addItems({"0", "00", "000", "1", "01", "001"});
    m_Combo2->setCurrentText(QStringLiteral("1"));
    for (QComboBox* box : {m_browser->combo1(), m_Combo2}) {
        // The lists' rows leave room for the descenders, as the file list's do.
        box->setItemDelegate(new browser::PaddedRowDelegate(kListRowPadding, box));
        keepCurrentItemWithText(box);
    }

    m_Check1->setChecked(true);
    // Return presses a focused button, as Space does.
    for (QPushButton* button : {m_Command1, m_Command3, m_Command4}) {
        button->setAutoDefault(true);
    }
    m_Command1->setToolTip(QStringLiteral("直前の作業は %1 で元に戻せます")
                               .arg(QKeySequence(kUndoKey).toString(QKeySequence::NativeText)));
    m_Command3->setToolTip(QStringLiteral("簡易ヘルプ (%1)")
                               .arg(QKeySequence(kHelpKey).toString(QKeySequence::NativeText)));

    showIconForScreen(m_Image1, resources::smileyIcon());
    usePointingHandForScreen(m_Image1);
    m_Image1->setToolTip(QStringLiteral("バージョン情報 (%1)")
                             .arg(QKeySequence(kAboutKey).toString(QKeySequence::NativeText)));
}

void Form1::connectEvents() {
    connect(m_Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(m_Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(m_Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(m_Image1, &ClickablePicture::clicked, this, &Form1::Image1_Click);
    connect(new QShortcut(QKeySequence(kHelpKey), this), &QShortcut::activated, this,
            &Form1::Command3_Click);
    connect(new QShortcut(QKeySequence(kAboutKey), this), &QShortcut::activated, this,
            &Form1::Image1_Click);
    // A text box takes Ctrl+Z for its own undo before the shortcut sees it.
    connect(new QShortcut(QKeySequence(kUndoKey), this), &QShortcut::activated, this,
            &Form1::undoLastPass);
}

void Form1::Command1_Click() {
    const Form1PassInputs inputs(
        {m_browser->file1(), m_Combo2, m_Text1, m_Text2, m_Text3, m_Check1});
    runPassInBackground(
        this, inputs, *m_fileOperations, [this] { m_browser->refreshFileList(); }, *m_passTimer,
        *m_journal);
}

void Form1::undoLastPass() {
    windows::undoLastPass(
        this, *m_journal, *m_fileOperations, [this] { m_browser->refreshFileList(); }, *m_passTimer,
        m_undoQuestion);
}

void Form1::setUndoQuestion(std::function<bool(QWidget*, int)> question) {
    m_undoQuestion = std::move(question);
}

void Form1::putRightPassesCutShort() {
    windows::putRightPassesCutShort(
        {this, *m_fileOperations, *m_journal, *m_passTimer,
         [this](const std::string& folder) { m_browser->Dir1_Change(folder); },
         [this] { m_browser->refreshFileList(); }},
        platform::RecordFile::defaultFolder(), m_cutShortQuestion);
}

void Form1::setCutShortQuestion(CutShortQuestion question) {
    m_cutShortQuestion = std::move(question);
}

void Form1::removePassRecord() noexcept {
    m_journal->close();
}

void Form1::setPassTimer(std::unique_ptr<PassTimer> timer) {
    m_passTimer = std::move(timer);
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

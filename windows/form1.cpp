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
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "browser/file_browser.h"
#include "browser/padded_row_delegate.h"
#include "engine/pass_journal.h"
#include "platform/posix_file_operations.h"
#include "platform/record_file.h"
#include "resources/scaled_icons.h"
#include "windows/controls/beginning_shown.h"
#include "windows/controls/caption_frame.h"
#include "windows/controls/clickable_picture.h"
#include "windows/controls/combo_box_text.h"
#include "windows/controls/control_table.h"
#include "windows/controls/filled_circle.h"
#include "windows/controls/twips.h"
#include "windows/desktop/accessible_roles.h"
#include "windows/desktop/caption_fit.h"
#include "windows/desktop/japanese_font.h"
#include "windows/desktop/keyboard_after_boxes.h"
#include "windows/desktop/screen_pictures.h"
#include "windows/file_drop.h"
#include "windows/file_selection.h"
#include "windows/form1_layout.h"
#include "windows/form1_pass_inputs.h"
#include "windows/form2.h"
#include "windows/form4.h"
#include "windows/pass/background_pass.h"
#include "windows/pass/no_record_question.h"
#include "windows/pass/undo.h"
#include "windows/qt_message_box.h"

namespace windows {

namespace {

constexpr QPoint kWindowPosition(fromTwips(1125), fromTwips(1725));
// The client area that holds every control with the original's small right and bottom margins.
constexpr QSize kClientSize(498, 371);
constexpr qreal kLabel2PointSize = 9.75;

// The lists of the combo boxes pad their rows as the file list does.
constexpr int kListRowPadding = 1;

/// Keeps `control` in the member its row's name gives in `members`, if any, and returns it.
template <typename Control>
Control* keep(const ControlRow& entry, Control* control,
              std::initializer_list<std::pair<std::string_view, Control**>> members) {
    for (const auto& [name, member] : members) {
        if (name == entry.name) {
            *member = control;
        }
    }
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
      m_cutShortQuestion(askAboutCutShortPass),
      m_folderGoneQuestion(askAboutFolderGone),
      m_noRecordQuestion(askToRunWithoutRecord) {
    m_journal->askWhenNoRecord(
        [this](const engine::PlatformError& why) { return m_noRecordQuestion(this, why); });
    installAccessibleRoles();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ズラリオ"));
    setWindowIcon(resources::programIcon().windowIcon());
    setFont(windowFont());
    move(kWindowPosition);
    resize(kClientSize);
    // The upper frame's controls are the file browser's, made with it and placed by the table.
    m_browserFrame = new CaptionFrame(this);
    m_browser = new browser::FileBrowser(
        m_browserFrame, startFolder, kCombo1Items,
        [this](const QString& text, const QString& title, engine::MessageStyle style) {
            showMessageBox(this, text, title, style);
        });
    QWidget* first =
        buildControls(*this, kForm1Controls, [this](const ControlRow& entry, QWidget* container) {
            return makeControl(entry, container);
        });
    requireKeptControls();
    setUpControls();
    // Once every caption and font is set: the captions fit in any Japanese face.
    fitCaptions(*this);
    connectEvents();
    acceptFileDrops();
    // The window opens with the focus on the first control in the tab order.
    first->setFocus();
    setUpKeyboard();
}

Form1::~Form1() {
    removePassRecord();
    // The help window and the About box have no parent, so that closing this window leaves
    // them open; they go when the main window itself is destroyed.
    delete m_form2.data();
    delete m_form4.data();
}

QWidget* Form1::makeControl(const ControlRow& entry, QWidget* container) {
    if (container == m_browserFrame) {
        return browserControl(entry.kind);
    }
    switch (entry.kind) {
        case ControlKind::Frame:
            if (std::string_view(entry.name) == kBrowserFrame) {
                return m_browserFrame;
            }
            return new CaptionFrame(container);
        case ControlKind::TextBox:
            return keep(entry, new QLineEdit(container),
                        {{"Text1", &m_Text1}, {"Text2", &m_Text2}, {"Text3", &m_Text3}});
        case ControlKind::ComboBox:
            return keep(entry, new QComboBox(container), {{"Combo2", &m_Combo2}});
        case ControlKind::Shape:
            return new FilledCircle(container);
        case ControlKind::CheckBox:
            return keep(entry, new QCheckBox(container), {{"Check1", &m_Check1}});
        case ControlKind::PushButton:
            return keep(
                entry, new QPushButton(container),
                {{"Command1", &m_Command1}, {"Command3", &m_Command3}, {"Command4", &m_Command4}});
        case ControlKind::Picture:
            return keep(entry, new ClickablePicture(container), {{"Image1", &m_Image1}});
        case ControlKind::FolderList:
        case ControlKind::DriveList:
        case ControlKind::FileList:
        case ControlKind::Label:
            break;
    }
    // Only the file browser makes lists and labels; buildControls refuses a row left unmade.
    return nullptr;
}

QWidget* Form1::browserControl(ControlKind kind) const {
    switch (kind) {
        case ControlKind::DriveList:
            return m_browser->drive1();
        case ControlKind::FolderList:
            return m_browser->dir1();
        case ControlKind::FileList:
            return m_browser->file1();
        case ControlKind::Label:
            return m_browser->label2();
        case ControlKind::ComboBox:
            return m_browser->combo1();
        default:
            return nullptr;
    }
}

void Form1::requireKeptControls() const {
    const QWidget* kept[] = {m_Text1,    m_Combo2,   m_Text2,    m_Text3, m_Check1,
                             m_Command1, m_Command3, m_Command4, m_Image1};
    if (std::find(std::begin(kept), std::end(kept), nullptr) != std::end(kept)) {
        throw std::logic_error("kForm1Controls lacks a control that Form1 works with");
    }
}

void Form1::setUpControls() {
    m_browser->label2()->setFont(labelFont(kLabel2PointSize));
    // Read by a screen reader as the file-type box's name.
    m_browser->label2()->setBuddy(m_browser->combo1());

    // As the file type's box: editable through our own line edit, the pop-up built when opened.
    m_Combo2->setLineEdit(new QLineEdit(m_Combo2));
    // Typed values are taken as typed: nothing is completed and nothing joins the list.
    m_Combo2->setCompleter(nullptr);
    m_Combo2->setInsertPolicy(QComboBox::NoInsert);
    m_Combo2->addItems(kCombo2Items);
    m_Combo2->setCurrentText(QString::fromLatin1(kCombo2Start));
    showBeginningWhenUnfocused(m_Combo2->lineEdit());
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

void Form1::setUpKeyboard() {
    showFocusMarkFromStart(*this);
    giveKeyboardBackAfterBoxes(*this);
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

void Form1::acceptFileDrops() {
    new FileDropTarget(this, [this](const std::vector<std::string>& paths) {
        showDroppedFiles(*m_browser, this, paths);
    });
}

void Form1::selectFiles(const std::vector<std::string>& names) {
    selectFilesByName(*m_browser, names);
}

void Form1::Command1_Click() {
    // The lists show the folder as the pass left it, not as it passes through on the way.
    const browser::HeldLists held(*m_browser);
    const PassControls controls{m_browser->file1(), m_Combo2, m_Text1, m_Text2, m_Text3, m_Check1};
    runPassInBackground(
        this, [&controls] { return readPassRequest(controls); }, *m_fileOperations,
        [this] { m_browser->refreshFileList(); }, *m_passTimer, *m_journal);
}

void Form1::undoLastPass() {
    const browser::HeldLists held(*m_browser);
    windows::undoLastPass(
        this, *m_journal, *m_fileOperations, [this] { m_browser->refreshFileList(); }, *m_passTimer,
        m_undoQuestion);
}

void Form1::setUndoQuestion(std::function<bool(QWidget*, int)> question) {
    m_undoQuestion = std::move(question);
}

void Form1::putRightPassesCutShort() {
    const browser::HeldLists held(*m_browser);
    windows::putRightPassesCutShort(
        {this, *m_fileOperations, *m_journal, *m_passTimer,
         [this](const std::string& folder) { m_browser->Dir1_Change(folder); },
         [this] { m_browser->refreshFileList(); }},
        platform::RecordFile::defaultFolder(), m_cutShortQuestion, m_folderGoneQuestion);
}

void Form1::setCutShortQuestion(CutShortQuestion question) {
    m_cutShortQuestion = std::move(question);
}

void Form1::setFolderGoneQuestion(FolderGoneQuestion question) {
    m_folderGoneQuestion = std::move(question);
}

void Form1::setNoRecordQuestion(NoRecordQuestion question) {
    m_noRecordQuestion = std::move(question);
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

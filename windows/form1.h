// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyCombination>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "windows/pass/cut_short_pass.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace browser {
class FileBrowser;
}
namespace engine {
class FileSystem;
class PassJournal;
class PlatformError;
}  // namespace engine
namespace platform {
class RecordFile;
}

namespace windows {

class ClickablePicture;
class FilledCircle;
class PassTimer;
struct ControlRow;
enum class ControlKind;

/// The main window: the file browser in its upper frame, the fields of the new names, the keep
/// option, and the buttons that run the renaming pass, show the help window, end the program and
/// (the picture) show the About box. Ctrl+Z outside the text boxes takes the last pass back.
///
/// Every control is a child of the window or of one of its frames, at a fixed place: resizing
/// the window moves nothing. The controls are built from kForm1Controls (form1_layout.h); each
/// control's objectName is its name there (Command1, Text1, ...). F1 opens the help window and
/// Ctrl+I the About box, from anywhere in the window; Return presses a focused button.
/// The help window and the About box are top-level windows of their own, made when first shown
/// and deleted when closed; any still open when Form1 is destroyed are destroyed with it.
class Form1 final : public QWidget {
    Q_OBJECT
public:
    /// Opens with the drive list, folder list and file list on `startFolder` (an absolute folder
    /// path, raw bytes).
    explicit Form1(const std::string& startFolder, QWidget* parent = nullptr);
    ~Form1() override;

    /// The key that shows the help window, as Simple Help does.
    static constexpr QKeyCombination kHelpKey{Qt::Key_F1};
    /// The key that shows the About box, as the smiley does.
    static constexpr QKeyCombination kAboutKey{Qt::ControlModifier, Qt::Key_I};
    /// The key that takes the last pass back, outside the text boxes (in them it undoes the
    /// typing).
    static constexpr QKeyCombination kUndoKey{Qt::ControlModifier, Qt::Key_Z};

    /// Runs the renaming pass on the current inputs and returns when it has ended; the window
    /// paints but takes no input meanwhile, and a pass that runs over a second shows its
    /// progress window (runPassInBackground).
    void Command1_Click();
    /// 元に戻す: takes back the last pass of this run after a question (undoLastPass).
    void undoLastPass();
    /// Shows the help window, or brings the open one to the front.
    void Command3_Click();
    /// Ends the program at once, closing every window.
    void Command4_Click();
    /// Shows the About box, or brings the open one to the front.
    void Image1_Click();

    /// Selects exactly the files `names` (bare names, raw bytes) of the open folder in the file
    /// list, as files handed over on the command line (selectFilesByName).
    void selectFiles(const std::vector<std::string>& names);

    /// The clock that decides when a long pass shows its progress window; for tests, which move
    /// time by hand.
    void setPassTimer(std::unique_ptr<PassTimer> timer);
    /// The question before an undo; for tests, which answer it themselves.
    void setUndoQuestion(std::function<bool(QWidget*, int)> question);

    /// At start: asks about each pass that a crash cut short and puts its folder right
    /// (putRightPassesCutShort), on the record folder's records. main() calls it once the
    /// window is shown.
    void putRightPassesCutShort();
    /// The question asked then; for tests, which answer it themselves.
    void setCutShortQuestion(CutShortQuestion question);
    /// The question asked then about a pass whose folder cannot be found; for tests.
    void setFolderGoneQuestion(FolderGoneQuestion question);

    /// The question before a pass or an undo whose record cannot be written
    /// (askToRunWithoutRecord); for tests, which answer it themselves. Asked on the pass's
    /// thread.
    using NoRecordQuestion = std::function<bool(QWidget*, const engine::PlatformError&)>;
    void setNoRecordQuestion(NoRecordQuestion question);

    /// The program ends normally: the record of the last pass goes, as nothing is kept between
    /// runs. Called by main() as soon as the event loop has returned; destroying the window does
    /// it too.
    void removePassRecord() noexcept;

private:
    QWidget* makeControl(const ControlRow& entry, QWidget* container);
    /// The file browser's control of `kind`, or nullptr when it has none.
    QWidget* browserControl(ControlKind kind) const;
    /// Throws std::logic_error unless the table made every control the window works with.
    void requireKeptControls() const;
    void setUpControls();
    /// The focus mark from the start, and the keyboard back after every box.
    void setUpKeyboard();
    void connectEvents();
    /// Files and folders dropped from a file manager open and select them (file_drop.h).
    void acceptFileDrops();

    QWidget* m_browserFrame = nullptr;
    browser::FileBrowser* m_browser = nullptr;

    QLineEdit* m_Text1 = nullptr;
    QComboBox* m_Combo2 = nullptr;
    QLineEdit* m_Text2 = nullptr;
    QLineEdit* m_Text3 = nullptr;
    QCheckBox* m_Check1 = nullptr;

    QPushButton* m_Command1 = nullptr;
    QPushButton* m_Command3 = nullptr;
    QPushButton* m_Command4 = nullptr;
    ClickablePicture* m_Image1 = nullptr;

    std::unique_ptr<engine::FileSystem> m_fileOperations;
    std::unique_ptr<platform::RecordFile> m_recordFile;
    std::unique_ptr<engine::PassJournal> m_journal;
    std::unique_ptr<PassTimer> m_passTimer;
    std::function<bool(QWidget*, int)> m_undoQuestion;
    CutShortQuestion m_cutShortQuestion;
    FolderGoneQuestion m_folderGoneQuestion;
    NoRecordQuestion m_noRecordQuestion;
    QPointer<QWidget> m_form2;
    QPointer<QWidget> m_form4;
};

}  // namespace windows

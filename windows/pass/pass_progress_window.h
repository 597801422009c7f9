// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QTimer>

#include "engine/pass_progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace windows {

/// The window a long pass shows over the main window: how many of the files are done, a bar of
/// how much of the work is (by the bytes to copy), the old and the new name of the file being
/// handled, how much of a large copy is made, and キャンセル; while the pass waits for the disk
/// to take what it did, 「ディスクに書き込んでいます…」 in place of the names. Modal for the
/// whole program, as the message boxes are. It reads `progress` (which must outlive it) a few
/// times a second on the user-interface thread; it never closes itself.
///
/// Cancel, Esc and the window's close box all ask the pass to stop and leave the window up,
/// saying so, until the pass has stopped and its owner closes it. Its controls have the
/// objectNames Label1 (files done), ProgressBar1, Label2 (the current name), Label3 (the copy's
/// bytes) and Command1 (Cancel).
class PassProgressWindow final : public QDialog {
    Q_OBJECT
public:
    PassProgressWindow(engine::PassProgress& progress, QWidget* parent);

    /// Reads the progress now, as the window's own timer does.
    void readProgress();

    /// Closes the window for good: the pass has ended.
    void finish();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Command1_Click();

    engine::PassProgress& m_progress;
    QLabel* m_Label1 = nullptr;
    QProgressBar* m_ProgressBar1 = nullptr;
    QLabel* m_Label2 = nullptr;
    QLabel* m_Label3 = nullptr;
    QPushButton* m_Command1 = nullptr;
    QTimer m_poll;
    bool m_finished = false;
};

/// "1.5 GB" and the like: `bytes` in the largest unit that keeps a number of one or more.
QString sizeText(long long bytes);

}  // namespace windows

// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/pass/pass_progress_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/desktop/japanese_font.h"

namespace windows {

namespace {

// Shows how a pass is going by polling: a timer calls readProgress every 100 ms, which sets the
// labels, the bar and the button afresh from the shared PassProgress. The window sends one thing
// back, the cancel request, made by Command1_Click for the button, Esc and the close box alike.
// Until finish() sets m_finished, reject and closeEvent turn into that request; afterwards they
// close the dialog.
constexpr int kPollMs = 100;
// Smaller copies are over before their bytes could be read.
constexpr long long kLargeCopy = 16LL << 20;
constexpr int kWidth = 360;
constexpr int kBarSteps = 1000;

QLabel* label(const char* name, QWidget* parent) {
    auto* text = new QLabel(parent);
    text->setObjectName(QString::fromLatin1(name));
    // A long name must not widen the window: it is cut at the end.
    text->setMinimumWidth(1);
    // Without this a file name that looks like markup could be rendered as rich text instead of
    // being shown as it is.
    text->setTextFormat(Qt::PlainText);
    return text;
}

}  // namespace

QString sizeText(long long bytes) {
    static const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // Divides until the value is below 1024 or the units run out: 1536 becomes 1.5 with unit 1,
    // "1.5 KB", and 1023 stays "1023 B" with no decimal. Past the last unit the number just grows,
    // as in "2048.0 TB".
    while (value >= 1024 && unit + 1 < std::size(kUnits)) {
        value /= 1024;
        ++unit;
    }
    return unit == 0 ? QStringLiteral("%1 B").arg(bytes)
                     : QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(kUnits[unit]);
}

PassProgressWindow::PassProgressWindow(engine::PassProgress& progress, QWidget* parent)
    : QDialog(parent), m_progress(progress) {
    setObjectName(QStringLiteral("PassProgressWindow"));
    setWindowTitle(QStringLiteral("作業中"));
    // CustomizeWindowHint drops the default title bar hints, leaving the title and the close box
    // asked for here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFont(windowFont());

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("ファイルの通し番号化をしています。"), this);
    layout->addWidget(heading);
    m_Label1 = label("Label1", this);
    layout->addWidget(m_Label1);
    m_ProgressBar1 = new QProgressBar(this);
    m_ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_ProgressBar1->setTextVisible(false);
    layout->addWidget(m_ProgressBar1);
    m_Label2 = label("Label2", this);
    layout->addWidget(m_Label2);
    m_Label3 = label("Label3", this);
    layout->addWidget(m_Label3);
    m_Command1 = new QPushButton(QStringLiteral("キャンセル"), this);
    m_Command1->setObjectName(QStringLiteral("Command1"));
    // A button in a QDialog is auto-default otherwise, and Enter could then cancel the pass by
    // accident.
    m_Command1->setAutoDefault(false);
    layout->addWidget(m_Command1, 0, Qt::AlignRight);
    setFixedWidth(kWidth);

    connect(m_Command1, &QPushButton::clicked, this, &PassProgressWindow::Command1_Click);
    connect(&m_poll, &QTimer::timeout, this, &PassProgressWindow::readProgress);
    m_poll.start(kPollMs);
    // Fills the controls at once; the first timer tick is still 100 ms away.
    readProgress();
}

void PassProgressWindow::readProgress() {
    const int total = m_progress.total();
    const int done = m_progress.filesDone();
    m_Label1->setText(QStringLiteral("%1 / %2 ファイル完了").arg(done).arg(total));
    // Weighed by the bytes to copy, so that the bar moves through a large copy too.
    m_ProgressBar1->setRange(0, kBarSteps);
    // A fraction of 0.25 sets the bar to 250 of its 1000 steps; the cast drops what is left over.
    m_ProgressBar1->setValue(static_cast<int>(m_progress.fractionDone() * kBarSteps));
    QString name = QFile::decodeName(QByteArray::fromStdString(m_progress.currentName()));
    const std::string newName = m_progress.currentNewName();
    if (!newName.empty()) {
        name += QStringLiteral(" → ") + QFile::decodeName(QByteArray::fromStdString(newName));
    }
    // The label gets a shortened text that keeps both ends of the name, and the tooltip carries it
    // in full.
    m_Label2->setText(m_Label2->fontMetrics().elidedText(name, Qt::ElideMiddle, m_Label2->width()));
    m_Label2->setToolTip(name);
    const long long size = m_progress.bytesToCopy();
    // From 16 MiB up the bytes are shown: a 20 MiB copy that is half done reads "10.0 MB / 20.0 MB
    // コピー済み". Below that the label is emptied, which also clears the text of an earlier large
    // copy.
    m_Label3->setText(size >= kLargeCopy ? QStringLiteral("%1 / %2 コピー済み")
                                               .arg(sizeText(m_progress.bytesCopied()))
                                               .arg(sizeText(size))
                                         : QString());
    if (m_progress.cancelRequested()) {
        m_Command1->setText(QStringLiteral("中止しています…"));
    }
    // The disk takes what was done: nothing moves, and nothing would stop sooner for a click.
    const bool flushing = m_progress.flushing();
    // Has to follow the lines above, since it overwrites the name and byte labels they set. Once
    // the flush is over, the next poll puts them back.
    if (flushing) {
        m_Label2->setText(QStringLiteral("ディスクに書き込んでいます…"));
        m_Label2->setToolTip(QString());
        m_Label3->clear();
    }
    m_Command1->setEnabled(!m_progress.cancelRequested() && !flushing);
}

void PassProgressWindow::finish() {
    // Set before the dialog is closed, so that a close event from here on is let through. The base
    // class reject is called by name because the override would ask for a cancel.
    m_finished = true;
    m_poll.stop();
    QDialog::reject();
}

void PassProgressWindow::Command1_Click() {
    m_progress.cancel();
    // Shows the request and disables the button right away instead of at the next tick.
    readProgress();
}

void PassProgressWindow::reject() {
    // Esc asks for what Cancel does; the window stays until the pass has stopped.
    if (m_finished) {
        QDialog::reject();
        return;
    }
    Command1_Click();
}

void PassProgressWindow::closeEvent(QCloseEvent* event) {
    if (m_finished) {
        QDialog::closeEvent(event);
        return;
    }
    // An ignored close event keeps the window open.
    event->ignore();
    Command1_Click();
}

}  // namespace windows

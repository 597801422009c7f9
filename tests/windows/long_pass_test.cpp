// SPDX-License-Identifier: GPL-3.0-or-later
// A pass long enough to be waited for, through the main window, on a FUSE file system that holds
// it at a chosen read or rename: the window paints and answers while taking no input, the
// progress window shows after a second and not before, and Cancel stops the pass before its
// next file or inside a large copy, leaving what a failure leaves.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <optional>

#include "browser/file_list.h"
#include "tests/support/mount_attempt.h"
#include "tests/support/must_run_qt.h"
#include "tests/support/pausing_file_system.h"
#include "tests/support/private_state_home.h"
#include "tests/windows/form1_fixture.h"
#include "tests/windows/form1_test_support.h"
#include "tests/windows/pass_script.h"
#include "windows/desktop/japanese_font.h"
#include "windows/form1.h"
#include "windows/pass/pass_timer.h"

using form1_test::MessageBoxAnswerer;
using form1_test::PassScript;
using testing_support::PausingFileSystem;

namespace {

using namespace std::chrono_literals;

const QString kErrorTitle = QStringLiteral("エラーメッセージ");
const QString kCancelledOneRenamed = QStringLiteral(
    "作業が中止されました。\n中止までに処理した1個のファイルは新しい名前になっています。");
const QString kCancelledOneCopied = QStringLiteral(
    "作業が中止されました。\n中止までに1個のファイルのコピーを新しい名前で作りました。"
    "元のファイルはそのまま残っています。");
const QString kCancelledNoCopies =
    QStringLiteral("作業が中止されました。\n新しい名前のコピーは一つも作っていません。");

/// A clock that moves only when the test says.
class ManualTimer final : public windows::PassTimer {
public:
    void start(std::chrono::milliseconds delay, std::function<void()> due) override {
        m_delay = delay;
        m_elapsed = 0ms;
        m_due = std::move(due);
        ++m_starts;
    }
    void stop() override { m_due = nullptr; }

    void advance(std::chrono::milliseconds by) {
        m_elapsed += by;
        if (m_due && m_elapsed >= m_delay) {
            const std::function<void()> due = std::move(m_due);
            m_due = nullptr;
            due();
        }
    }
    bool running() const { return static_cast<bool>(m_due); }
    std::chrono::milliseconds delay() const { return m_delay; }
    int starts() const { return m_starts; }

private:
    std::chrono::milliseconds m_delay{0};
    std::chrono::milliseconds m_elapsed{0};
    std::function<void()> m_due;
    int m_starts = 0;
};

/// Counts the paint events of one window's widgets.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window) {
            ++m_paints;
        }
        return false;
    }

private:
    QWidget* m_window;
    int m_paints = 0;
};

QWidget* progressWindow() {
    return form1_test::theOpenWindow(QStringLiteral("PassProgressWindow"));
}

QString progressText(const char* label) {
    QWidget* window = progressWindow();
    QLabel* found = window == nullptr ? nullptr : window->findChild<QLabel*>(label);
    return found == nullptr ? QString() : found->text();
}

void clickCancel() {
    QWidget* window = progressWindow();
    if (window != nullptr) {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
    }
}

QByteArray bytesOf(int size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed + i * 7);
    }
    return bytes;
}

}  // namespace

class LongPassTest : public QObject {
    Q_OBJECT
public:
    explicit LongPassTest(bool privateMounts) : m_privateMounts(privateMounts) {}

private slots:
    void initTestCase() { windows::installJapaneseFontSubstitutes(); }
    void init();
    void cleanup();

    void paintsAndAnswersAndShowsProgressAfterASecond();
    void cancelStopsBeforeTheNextFile_data();
    void cancelStopsBeforeTheNextFile();
    void cancelInsideALargeCopyDiscardsIt();
    void theFlushAtTheEndIsShown_data();
    void theFlushAtTheEndIsShown();

private:
    /// Files f1.dat ... in the file system's folder, each of `size` bytes but the first, which
    /// has `firstSize`.
    void writeFiles(int count, int size, int firstSize);
    /// Form1 on the mount, every file selected, numbered n1.dat onwards.
    void openWindow(bool keep);
    /// What the folder holds, names to bytes, hidden names too.
    QMap<QString, QByteArray> contents() const;
    QStringList listed() const;
    void wayOut();

    bool m_privateMounts;
    std::unique_ptr<PausingFileSystem> m_fs;
    std::unique_ptr<windows::Form1> m_form;
    ManualTimer* m_timer = nullptr;
    QMap<QString, QByteArray> m_before;
};

void LongPassTest::init() {
    if (!m_privateMounts) {
        ZURARIO_QSKIP("needs root and a private mount namespace to mount a FUSE file system");
    }
    auto attempt = testing_support::tryToMount<PausingFileSystem>();
    if (attempt.mount == nullptr) {
        ZURARIO_QSKIP(QString::fromStdString(attempt.whyNot));
    }
    m_fs = std::move(attempt.mount);
    m_before.clear();
}

void LongPassTest::cleanup() {
    if (m_fs != nullptr) {
        m_fs->release();
    }
    m_form.reset();
    m_timer = nullptr;
    m_fs.reset();
}

void LongPassTest::writeFiles(int count, int size, int firstSize) {
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("f%1.dat").arg(i);
        const QByteArray bytes = bytesOf(i == 1 ? firstSize : size, static_cast<char>(i));
        QFile file(QString::fromStdString(m_fs->backing()) + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        m_before[name] = bytes;
    }
}

void LongPassTest::openWindow(bool keep) {
    m_form = std::make_unique<windows::Form1>(m_fs->mountPoint());
    auto timer = std::make_unique<ManualTimer>();
    m_timer = timer.get();
    m_form->setPassTimer(std::move(timer));
    QVERIFY(form1_test::show(*m_form));
    m_form->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("n"));
    m_form->findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(QStringLiteral("dat"));
    m_form->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(keep);
    auto* file1 = m_form->findChild<browser::FileList*>(QStringLiteral("File1"));
    file1->selectAll();
    QCOMPARE(file1->count(), m_before.size());
}

QMap<QString, QByteArray> LongPassTest::contents() const {
    QMap<QString, QByteArray> found;
    const QDir dir(QString::fromStdString(m_fs->backing()));
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(dir.filePath(name));
        found[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unread>");
    }
    return found;
}

QStringList LongPassTest::listed() const {
    return form1_test::entries(*form1_test::control<browser::FileList>(*m_form, "File1"));
}

void LongPassTest::wayOut() {
    clickCancel();
    m_fs->release();
}

// While the pass is held inside its first copy the window repaints, its event loop turns (the
// script itself runs from it), no click or key reaches its controls, and the progress window
// waits for the second to pass; at a second it shows how far the pass has come.
void LongPassTest::paintsAndAnswersAndShowsProgressAfterASecond() {
    writeFiles(3, 4096, 4096);
    openWindow(true);
    PaintCounter paints(m_form.get());
    auto* text1 = m_form->findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* check1 = m_form->findChild<QCheckBox*>(QStringLiteral("Check1"));
    int paintsWhenHeld = 0;
    std::optional<QString> shownAt999;
    QString files;
    QString current;
    m_fs->hold();

    MessageBoxAnswerer answerer;
    PassScript script([this] { wayOut(); });
    script
        .then(
            "the pass is held in its first copy", [&] { return m_fs->heldCalls() > 0; },
            [&] {
                paintsWhenHeld = paints.paints();
                m_form->update();
                QTest::keyClicks(text1, QStringLiteral("xyz"));
                QTest::mouseClick(check1, Qt::LeftButton);
                m_timer->advance(999ms);
                shownAt999 = progressWindow() == nullptr ? QString() : QStringLiteral("shown");
            })
        .then(
            "the window paints again", [&] { return paints.paints() > paintsWhenHeld; },
            [&] { m_timer->advance(1ms); })
        .then(
            "the progress window shows", [&] { return progressWindow() != nullptr; },
            [&] {
                files = progressText("Label1");
                current = progressText("Label2");
                m_fs->release();
            });
    script.start();
    QTest::mouseClick(m_form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);

    QVERIFY2(script.finished(), script.stuckAt());
    QCOMPARE(m_timer->delay(), 1000ms);
    QCOMPARE(shownAt999, std::optional<QString>(QString()));
    QCOMPARE(files, QStringLiteral("0 / 3 ファイル完了"));
    QCOMPARE(current, QStringLiteral("f1.dat → n1.dat"));
    QCOMPARE(text1->text(), QStringLiteral("n"));
    QVERIFY(check1->isChecked());
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QStringLiteral("作業完了"));
    QVERIFY(progressWindow() == nullptr);
    QVERIFY(!m_timer->running());
    QCOMPARE(contents().size(), 6);
    QCOMPARE(contents()["n3.dat"], m_before["f3.dat"]);
}

void LongPassTest::cancelStopsBeforeTheNextFile_data() {
    QTest::addColumn<bool>("keep");
    // Held in the first copy's read; the copy is whole when it goes on, so it is kept.
    QTest::newRow("keep ticked") << true;
    // Held in the first rename, which cannot be stopped half way.
    QTest::newRow("keep not ticked") << false;
}

// Cancel while the first file is being handled: that file is finished and keeps its new name,
// the others are not touched, the file list shows the folder as it is now, and the message says
// the work was stopped.
void LongPassTest::cancelStopsBeforeTheNextFile() {
    QFETCH(bool, keep);
    writeFiles(4, 4096, 4096);
    openWindow(keep);
    m_fs->hold();
    MessageBoxAnswerer answerer;
    PassScript script([this] { wayOut(); });
    script
        .then(
            "the pass is held at its first file", [&] { return m_fs->heldCalls() > 0; },
            [&] { m_timer->advance(1000ms); })
        .then(
            "the progress window shows", [&] { return progressWindow() != nullptr; },
            [&] {
                clickCancel();
                m_fs->release();
            });
    script.start();
    QTest::mouseClick(m_form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);

    QVERIFY2(script.finished(), script.stuckAt());
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].text, keep ? kCancelledOneCopied : kCancelledOneRenamed);
    QCOMPARE(answerer.seen()[0].title, kErrorTitle);
    QCOMPARE(answerer.seen()[0].icon, QMessageBox::Warning);
    QMap<QString, QByteArray> expected = m_before;
    expected["n1.dat"] = m_before["f1.dat"];
    if (!keep) {
        expected.remove("f1.dat");
    }
    QCOMPARE(contents(), expected);
    QCOMPARE(listed(), QStringList(expected.keys()));
    QVERIFY(progressWindow() == nullptr);
}

// Cancel while a large copy is half made: the copy is discarded (no new name, no temporary),
// the old file is as it was, and the progress window had shown the copy's bytes.
void LongPassTest::cancelInsideALargeCopyDiscardsIt() {
    // Past the first piece the copy reports (at most 16 MiB), and more than one piece short of
    // the end, so that the copy is not whole when it is let go.
    writeFiles(2, 4096, 40 << 20);
    openWindow(true);
    m_fs->holdAfter(17 << 20);
    QString bytes;
    double barPart = 0;
    MessageBoxAnswerer answerer;
    PassScript script([this] { wayOut(); });
    script
        .then(
            "the copy is held part way", [&] { return m_fs->heldCalls() > 0; },
            [&] { m_timer->advance(1000ms); })
        .then(
            "the progress window shows the copy's bytes",
            [&] { return progressText("Label3").endsWith(QStringLiteral("40.0 MB コピー済み")); },
            [&] {
                bytes = progressText("Label3");
                const auto* bar = progressWindow()->findChild<QProgressBar*>("ProgressBar1");
                barPart = static_cast<double>(bar->value()) / bar->maximum();
                clickCancel();
                m_fs->release();
            });
    script.start();
    QTest::mouseClick(m_form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);

    QVERIFY2(script.finished(), script.stuckAt());
    QVERIFY2(bytes.contains(QStringLiteral(" MB / 40.0 MB")), qPrintable(bytes));
    // The bar is weighed by the bytes: part way through the first file's copy, it is part way.
    QVERIFY2(barPart > 0.1 && barPart < 0.9, qPrintable(QString::number(barPart)));
    QVERIFY(m_fs->bytesRead() < (40 << 20));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].text, kCancelledNoCopies);
    QCOMPARE(contents(), m_before);
    QCOMPARE(listed(), QStringList(m_before.keys()));
}

void LongPassTest::theFlushAtTheEndIsShown_data() {
    QTest::addColumn<bool>("keep");
    QTest::newRow("keep ticked") << true;
    QTest::newRow("keep not ticked") << false;
}

// Held in the folder's flush at the end of the pass: the progress window says that the disk is
// being written, Cancel is not offered, and 作業完了 comes only once the flush is done.
void LongPassTest::theFlushAtTheEndIsShown() {
    QFETCH(bool, keep);
    writeFiles(3, 4096, 4096);
    openWindow(keep);
    m_fs->holdFolderFlushes();
    QString current;
    bool cancelOffered = true;
    int boxesWhileHeld = -1;
    MessageBoxAnswerer answerer;
    PassScript script([this] { wayOut(); });
    script
        .then(
            "the pass is held in its last flush", [&] { return m_fs->heldCalls() > 0; },
            [&] { m_timer->advance(1000ms); })
        .then(
            "the progress window shows", [&] { return progressWindow() != nullptr; },
            [&] {
                current = progressText("Label2");
                cancelOffered = progressWindow()
                                    ->findChild<QPushButton*>(QStringLiteral("Command1"))
                                    ->isEnabled();
                boxesWhileHeld = static_cast<int>(answerer.seen().size());
                m_fs->release();
            });
    script.start();
    QTest::mouseClick(m_form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);

    QVERIFY2(script.finished(), script.stuckAt());
    QCOMPARE(current, QStringLiteral("ディスクに書き込んでいます…"));
    QVERIFY(!cancelOffered);
    QCOMPARE(boxesWhileHeld, 0);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QStringLiteral("作業完了"));
    QCOMPARE(contents().size(), keep ? 6 : 3);
}

int main(int argc, char* argv[]) {
    const testing_support::PrivateStateHome stateHome;
    // Before Qt starts a thread: a mount namespace can only be entered by a process alone.
    const bool privateMounts = PausingFileSystem::enterPrivateMountNamespace();
    QApplication app(argc, argv);
    LongPassTest test(privateMounts);
    return QTest::qExec(&test, argc, argv);
}

#include "long_pass_test.moc"

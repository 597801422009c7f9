// SPDX-License-Identifier: GPL-3.0-or-later
// Files chosen in a file manager reach the main window: handed over when it opens, or dragged
// onto it and dropped (text/uri-list of file:// URLs, delivered through the window as the
// desktop's drag and drop delivers them). They are selected in their folder, a folder is
// opened, what cannot be taken is said, and nothing is taken while a pass runs.

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <string>
#include <vector>

#include "browser/file_list.h"
#include "browser/folder_list.h"
#include "tests/windows/form1_fixture.h"
#include "tests/windows/form1_test_support.h"
#include "tests/windows/window_test_main.h"
#include "windows/pass/input_blocker.h"

using form1_test::control;
using form1_test::MessageBoxAnswerer;

namespace {

using Names = std::vector<std::string>;

// Shift JIS bytes, which are not UTF-8: a file manager sends them percent-encoded.
const std::string kUndecodable = "\x8e\xca\x90\x5e.jpg";

const testing_support::Contents kFolder{
    {"a.jpg", "a"}, {"b.jpg", "b"}, {"notes.txt", "notes"}, {kUndecodable, "sjis"}};

/// A file manager's drag of `paths`: their file:// URLs, each byte of a name as it is, and the
/// paths as text, which a text box would take.
QMimeData* filesDrag(const Names& paths) {
    QStringList text;
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        urls.append(
            QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/")));
    }
    for (const std::string& path : paths) {
        text.append(QFile::decodeName(QByteArray::fromStdString(path)));
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setText(text.join(QLatin1Char('\n')));
    return data;
}

constexpr Qt::DropActions kEveryAction = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

struct DropOutcome {
    bool accepted;
    Qt::DropAction action;
};

/// Drags `data` over `target` in `window` and drops it there, through the window's own drag and
/// drop handling, which finds the control under the pointer that takes drops.
/// `modifiers` are the keys held: with Shift a drag proposes a move.
DropOutcome dropOn(QWidget& window, QWidget* target, const QMimeData& data,
                   Qt::DropActions actions = kEveryAction,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWindow* handle = window.windowHandle();
    const QPoint at = target->mapTo(&window, target->rect().center());
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(handle, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(handle, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(handle, &leave);
        return {false, Qt::IgnoreAction};
    }
    QDropEvent drop(at, actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(handle, &drop);
    return {drop.isAccepted(), drop.dropAction()};
}

}  // namespace

Q_DECLARE_METATYPE(Names)

class FileDropTest : public QObject, private form1_test::Form1Fixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { closeForm1(); }

    void filesHandedOverAreSelectedUnderAllFile();
    void filesHandedOverBeforeTheWindowShowsAreInView();
    void droppedFilesAreSelectedInTheirFolder_data();
    void droppedFilesAreSelectedInTheirFolder();
    void aDropIsNeverTakenAsAMove();
    void textIsNoDropForTheWindowButIsForATextBox();
    void nothingIsTakenWhileAPassRuns();

private:
    QWidget* named(const char* name) const { return control<QWidget>(*m_form, name); }
    browser::FileList* file1() const { return control<browser::FileList>(*m_form, "File1"); }
    QComboBox* combo1() const { return control<QComboBox>(*m_form, "Combo1"); }
    std::string path(const std::string& relative) const {
        return relative.empty() ? m_folder->path() : m_folder->pathOf(relative);
    }
};

void FileDropTest::init() {
    QVERIFY(openForm1(kFolder));
    m_folder->makeFolder("elsewhere");
    m_folder->write("elsewhere/c.jpg", "c");
    m_folder->write("elsewhere/d.jpg", "d");
    file1()->selectAll();
}

// As the command line hands them over: the window opens on the folder with ALL FILE, and only
// the files given are selected, in the list's order.
void FileDropTest::filesHandedOverAreSelectedUnderAllFile() {
    m_form->selectFiles({"notes.txt", "a.jpg"});
    QCOMPARE(file1()->selectedNames(), (Names{"a.jpg", "notes.txt"}));
    QCOMPARE(combo1()->currentText(), QStringLiteral("ALL FILE"));
    QCOMPARE(file1()->currentIndex().row(), 0);
}

// The program selects them before it shows the window: the last photos of a long folder are
// still the ones in view when it opens.
void FileDropTest::filesHandedOverBeforeTheWindowShowsAreInView() {
    testing_support::TempFolder folder;
    for (int i = 0; i < 200; ++i) {
        folder.write("IMG_" + std::to_string(1000 + i) + ".jpg");
    }
    form1_test::OpenForm1 opened(folder.path());
    opened.form.selectFiles({"IMG_1197.jpg", "IMG_1190.jpg"});
    QVERIFY(opened.show());

    browser::FileList& list = *opened.file1;
    QCOMPARE(list.currentIndex().row(), 190);
    QTRY_VERIFY(list.viewport()->rect().intersects(list.visualRect(list.currentIndex())));
    QVERIFY(!list.viewport()->rect().intersects(list.visualRect(list.model()->index(0, 0))));
}

void FileDropTest::droppedFilesAreSelectedInTheirFolder_data() {
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("fileType");
    QTest::addColumn<Names>("dropped");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<Names>("selected");
    QTest::addColumn<QString>("fileTypeAfter");
    QTest::addColumn<QString>("message");

    QTest::newRow("files of the open folder, on the file list")
        << "File1"
        << "ALL FILE" << Names{"b.jpg", "a.jpg"} << "" << Names{"a.jpg", "b.jpg"} << "ALL FILE"
        << "";
    QTest::newRow("files of another folder, on a text box")
        << "Text1"
        << "ALL FILE" << Names{"elsewhere/d.jpg", "elsewhere/c.jpg"} << "elsewhere"
        << Names{"c.jpg", "d.jpg"} << "ALL FILE"
        << "";
    QTest::newRow("a folder, on the folder list")
        << "Dir1"
        << "ALL FILE" << Names{"elsewhere"} << "elsewhere" << Names{} << "ALL FILE"
        << "";
    QTest::newRow("a name that is not UTF-8, on a button")
        << "Command1"
        << "ALL FILE" << Names{kUndecodable} << "" << Names{kUndecodable} << "ALL FILE"
        << "";
    QTest::newRow("the file type shows them all")
        << "File1"
        << "jpg" << Names{"a.jpg"} << "" << Names{"a.jpg"} << "jpg"
        << "";
    QTest::newRow("the file type hides one")
        << "File1"
        << "jpg" << Names{"notes.txt", "a.jpg"} << "" << Names{"a.jpg", "notes.txt"} << "ALL FILE"
        << "";
    QTest::newRow("files of two folders") << "File1"
                                          << "ALL FILE" << Names{"elsewhere/c.jpg", "a.jpg"}
                                          << "elsewhere" << Names{"c.jpg"} << "ALL FILE"
                                          << "a.jpg: 最初のファイルとは別のフォルダーにあります";
    QTest::newRow("a name that is not there")
        << "File1"
        << "ALL FILE" << Names{"a.jpg", "gone.jpg"} << "" << Names{"a.jpg"} << "ALL FILE"
        << "gone.jpg: そのようなファイルやフォルダーはありません";
}

void FileDropTest::droppedFilesAreSelectedInTheirFolder() {
    QFETCH(QString, on);
    QFETCH(QString, fileType);
    QFETCH(Names, dropped);
    QFETCH(QString, folder);
    QFETCH(Names, selected);
    QFETCH(QString, fileTypeAfter);
    QFETCH(QString, message);
    if (fileType != combo1()->currentText()) {
        combo1()->setCurrentText(fileType);
        QVERIFY(QMetaObject::invokeMethod(combo1(), "activated", Q_ARG(int, 5)));
        QCOMPARE(file1()->pattern(), QStringLiteral("*.jpg"));
        file1()->selectAll();
    }
    Names paths;
    for (const std::string& name : dropped) {
        paths.push_back(path(name));
    }
    const std::unique_ptr<QMimeData> data(filesDrag(paths));
    MessageBoxAnswerer answerer;

    const DropOutcome outcome = dropOn(*m_form, named(qPrintable(on)), *data);

    QVERIFY(outcome.accepted);
    const std::string expectedFolder = path(folder.toStdString());
    QTRY_COMPARE(file1()->folder(), expectedFolder);
    QTRY_COMPARE(file1()->selectedNames(), selected);
    QCOMPARE(control<browser::FolderList>(*m_form, "Dir1")->path(), expectedFolder);
    QCOMPARE(combo1()->currentText(), fileTypeAfter);
    QCOMPARE(control<QLineEdit>(*m_form, "Text1")->text(), QString());
    if (message.isEmpty()) {
        QVERIFY(answerer.seen().isEmpty());
    } else {
        QTRY_COMPARE(answerer.seen().size(), 1);
        QVERIFY2(answerer.seen()[0].text.contains(message), qPrintable(answerer.seen()[0].text));
        QCOMPARE(answerer.seen()[0].title, QStringLiteral("エラーメッセージ"));
        QCOMPARE(answerer.seen()[0].icon, QMessageBox::Warning);
    }
}

// A source told of a move would remove the files once the window has them.
void FileDropTest::aDropIsNeverTakenAsAMove() {
    const std::unique_ptr<QMimeData> data(filesDrag({path("a.jpg")}));
    const DropOutcome linked = dropOn(*m_form, file1(), *data, kEveryAction, Qt::ShiftModifier);
    QCOMPARE(linked.action, Qt::LinkAction);
    const DropOutcome copied =
        dropOn(*m_form, file1(), *data, Qt::MoveAction | Qt::CopyAction, Qt::ShiftModifier);
    QCOMPARE(copied.action, Qt::CopyAction);
    QTRY_COMPARE(file1()->selectedNames(), (Names{"a.jpg"}));
}

void FileDropTest::textIsNoDropForTheWindowButIsForATextBox() {
    QMimeData text;
    text.setText(QStringLiteral("写真"));
    QVERIFY(!dropOn(*m_form, file1(), text).accepted);
    QVERIFY(dropOn(*m_form, named("Text1"), text).accepted);
    QCOMPARE(control<QLineEdit>(*m_form, "Text1")->text(), QStringLiteral("写真"));

    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/a.jpg"))});
    QVERIFY(!dropOn(*m_form, file1(), web).accepted);
    QCOMPARE(file1()->count(), 4);
}

// The window takes no input while a pass runs: a drop then is refused and changes nothing.
void FileDropTest::nothingIsTakenWhileAPassRuns() {
    const std::unique_ptr<QMimeData> data(filesDrag({path("elsewhere/c.jpg")}));
    {
        const windows::InputBlocker blocker(m_form.get());
        QVERIFY(!dropOn(*m_form, file1(), *data).accepted);
        QCoreApplication::processEvents();
    }
    QCOMPARE(file1()->folder(), m_folder->path());
    QCOMPARE(file1()->selectedNames().size(), 4u);
    // The same drop once the pass is over is taken.
    QVERIFY(dropOn(*m_form, file1(), *data).accepted);
    QTRY_COMPARE(file1()->selectedNames(), (Names{"c.jpg"}));
}

ZURARIO_WINDOW_TEST_MAIN(FileDropTest)
#include "file_drop_test.moc"

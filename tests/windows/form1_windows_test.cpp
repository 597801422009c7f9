// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the program's other windows: the help window and the About box shown
// once and in front, and how the program ends, by the Exit button or by closing its windows.

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "browser/file_list.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/form1_fixture.h"
#include "tests/windows/form1_test_support.h"
#include "tests/windows/window_activation.h"
#include "tests/windows/window_test_main.h"
#include "windows/desktop/japanese_font.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form4.h"

using form1_test::control;
using form1_test::Deadline;

namespace {

/// The visible top-level windows of type `Window`.
template <typename Window>
QList<Window*> openWindows() {
    QList<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // topLevelWidgets() also lists hidden windows and windows of other classes, so both the
        // cast and the visibility check are needed.
        if (auto* window = qobject_cast<Window*>(widget);
            window != nullptr && window->isVisible()) {
            found << window;
        }
    }
    return found;
}

}  // namespace

// init() gives each test a fresh main window on a folder of two pictures. The tests work it with
// mouse clicks and look up the other windows among the application's top-level widgets.
class Form1WindowsTest : public QObject, private form1_test::Form1Fixture {
    Q_OBJECT

private slots:
    void initTestCase() { windows::installJapaneseFontSubstitutes(); }
    void init();
    void cleanup();

    void showingTwiceLeavesOneWindowInFront_data();
    void showingTwiceLeavesOneWindowInFront();
    void passRunsWhileHelpWindowIsOpen();
    void closeBoxClosesMainWindowAlone();
    void exitClosesEveryWindowAndEndsTheProgram();

private:
    void clickHelp() {
        QTest::mouseClick(control<QPushButton>(*m_form, "Command3"), Qt::LeftButton);
    }
    void clickSmiley() { QTest::mouseClick(control<QWidget>(*m_form, "Image1"), Qt::LeftButton); }
};

void Form1WindowsTest::init() {
    // The pass test relies on this content: b.png stands in row 1 of the file list, and its text
    // "b" shows which file was numbered.
    QVERIFY(openForm1({
        {"a.png", "a"},
        {"b.png", "b"},
    }));
}

void Form1WindowsTest::cleanup() {
    closeForm1();
    // This counts hidden windows too, so a window that was closed but not destroyed also fails
    // here.
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

void Form1WindowsTest::showingTwiceLeavesOneWindowInFront_data() {
    QTest::addColumn<bool>("help");
    QTest::newRow("Simple Help shows the help window") << true;
    QTest::newRow("the smiley shows the About box") << false;
}

void Form1WindowsTest::showingTwiceLeavesOneWindowInFront() {
    QFETCH(bool, help);
    const auto show = [&] { help ? clickHelp() : clickSmiley(); };
    const auto open = [&] {
        return help ? openWindows<windows::Form2>().size() : openWindows<windows::Form4>().size();
    };

    show();
    QCOMPARE(open(), 1);
    // Form2* and Form4* have no common type for the conditional to take, so one side is cast to
    // QWidget* and the other converts to it.
    QWidget* first = help ? static_cast<QWidget*>(openWindows<windows::Form2>().front())
                          : openWindows<windows::Form4>().front();
    QTRY_VERIFY(window_activation::isInFront(first));

    // The main window comes to the front; showing again brings the same window back, no copy.
    QVERIFY(window_activation::activate(m_form.get()));
    show();
    // One window alone could still be a replacement; that `first` comes back to the front shows it
    // is the same one.
    QCOMPARE(open(), 1);
    QTRY_VERIFY(window_activation::isInFront(first));

    // Closed, it is gone; the next showing starts a fresh one.
    QPointer<QWidget> closed(first);
    first->close();
    // A QPointer turns null when its object is destroyed, not when it is hidden, so this waits for
    // the deletion. `first` must not be used after it.
    QTRY_VERIFY(closed.isNull());
    QCOMPARE(open(), 0);
    show();
    QCOMPARE(open(), 1);
}

void Form1WindowsTest::passRunsWhileHelpWindowIsOpen() {
    clickHelp();
    QCOMPARE(openWindows<windows::Form2>().size(), 1);

    auto* file1 = control<browser::FileList>(*m_form, "File1");
    // visualRect() is in the viewport's coordinates, so the click goes to the viewport and not to
    // the list itself.
    const QRect place = file1->visualRect(file1->model()->index(1, 0));
    QTest::mouseClick(file1->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    QTest::keyClicks(control<QWidget>(*m_form, "Text3"), "png");
    // Set up before the click: seen() is read straight after mouseClick() with no waiting, so the
    // message box has to be answered while the click is still being handled.
    form1_test::MessageBoxAnswerer answerer;
    QTest::mouseClick(control<QPushButton>(*m_form, "Command1"), Qt::LeftButton);

    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().front().title, QStringLiteral("作業完了"));
    QCOMPARE(m_folder->entries(), (std::set<std::string>{"1.png", "a.png", "b.png"}));
    // The content "b" shows that 1.png came from the selected row 1, while b.png itself stays in
    // the folder.
    QCOMPARE(m_folder->read("1.png"), std::string("b"));
    QCOMPARE(openWindows<windows::Form2>().size(), 1);
}

void Form1WindowsTest::closeBoxClosesMainWindowAlone() {
    clickHelp();
    QPointer<windows::Form2> helpWindow = openWindows<windows::Form2>().front();
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);

    bool helpOpenAfterMainClosed = false;
    // -1 stands for "never recorded": the expected value is 0, so starting from 0 would hide a
    // timer that did not run.
    qsizetype lastClosedAfterMainClosed = -1;
    // The zero timer fires once exec() is running. The lambdas hold locals by reference, which is
    // sound because exec() returns before this function does.
    QTimer::singleShot(0, [&] {
        m_form->close();
        helpOpenAfterMainClosed = !helpWindow.isNull() && helpWindow->isVisible();
        lastClosedAfterMainClosed = lastClosed.size();
        // Closing the last window left open is what ends the program.
        QTimer::singleShot(0, [&] { helpWindow->close(); });
    });
    const Deadline deadline;
    QCOMPARE(QApplication::exec(), 0);

    // exec() can also return because time ran out, so this check comes before the results are
    // trusted.
    QVERIFY(!deadline.expired());
    QVERIFY(helpOpenAfterMainClosed);
    QCOMPARE(lastClosedAfterMainClosed, 0);
    QCOMPARE(lastClosed.size(), 1);
}

void Form1WindowsTest::exitClosesEveryWindowAndEndsTheProgram() {
    clickHelp();
    clickSmiley();
    QCOMPARE(openWindows<windows::Form2>().size(), 1);
    QCOMPARE(openWindows<windows::Form4>().size(), 1);

    // Exit is clicked from inside the loop, because quitting has no effect on a loop that has not
    // started.
    QTimer::singleShot(
        0, [&] { QTest::mouseClick(control<QPushButton>(*m_form, "Command4"), Qt::LeftButton); });
    const Deadline deadline;
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(!deadline.expired());
    // Windows may still exist here as objects, so the test asks that none is visible, not that
    // none is left.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }
}

ZURARIO_WINDOW_TEST_MAIN(Form1WindowsTest)
#include "form1_windows_test.moc"

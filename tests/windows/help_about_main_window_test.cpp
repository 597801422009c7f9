// SPDX-License-Identifier: GPL-3.0-or-later
// The help window and the About box as the main window shows them: the About box's OK, a fresh
// window after a closed one, and the About box keeping the program alive on its own. (Showing
// each once and in front, the pass beside the help window and Exit are in form1_windows_test.)

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "browser/file_list.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/form1_fixture.h"
#include "tests/windows/form1_test_support.h"
#include "tests/windows/window_activation.h"
#include "tests/windows/window_test_main.h"
#include "windows/desktop/japanese_font.h"
#include "windows/form1.h"

using form1_test::control;
using form1_test::openWindows;
using form1_test::theOpenWindow;

namespace {

/// What a user has put into the main window.
struct Inputs {
    QString text1, combo2, text2, text3;
    bool check1 = false;
    QList<int> selected;

    bool operator==(const Inputs&) const = default;
};

}  // namespace

class HelpAboutMainWindowTest : public QObject, private form1_test::Form1Fixture {
    Q_OBJECT

private slots:
    void initTestCase() { windows::installJapaneseFontSubstitutes(); }
    void init();
    void cleanup();

    void okClosesAboutBoxAndLeavesMainWindowAsItWas();
    void closedWindowOpensAfresh();
    void aboutBoxKeepsTheProgramRunningAfterTheMainWindowCloses();

private:
    void clickSmiley() { QTest::mouseClick(control(*m_form, "Image1"), Qt::LeftButton); }
    void clickSimpleHelp() {
        QTest::mouseClick(control<QPushButton>(*m_form, "Command3"), Qt::LeftButton);
    }

    Inputs inputs() {
        Inputs now{control<QLineEdit>(*m_form, "Text1")->text(),
                   control<QComboBox>(*m_form, "Combo2")->currentText(),
                   control<QLineEdit>(*m_form, "Text2")->text(),
                   control<QLineEdit>(*m_form, "Text3")->text(),
                   control<QCheckBox>(*m_form, "Check1")->isChecked(),
                   {}};
        auto* file1 = control<browser::FileList>(*m_form, "File1");
        for (int row = 0; row < file1->count(); ++row) {
            if (file1->isSelected(row)) {
                now.selected << row;
            }
        }
        return now;
    }
};

void HelpAboutMainWindowTest::init() {
    QVERIFY(openForm1(form1_test::kPhotosAndANote, form1_test::Until::kActive));
}

void HelpAboutMainWindowTest::cleanup() {
    closeForm1();
    // Whatever a test left open goes with the main window.
    QTRY_COMPARE(openWindows("Form2").size() + openWindows("Form4").size(), 0);
}

void HelpAboutMainWindowTest::okClosesAboutBoxAndLeavesMainWindowAsItWas() {
    auto* file1 = control<browser::FileList>(*m_form, "File1");
    file1->selectionModel()->select(file1->model()->index(1, 0), QItemSelectionModel::Select);
    control<QLineEdit>(*m_form, "Text1")->setText(QStringLiteral("pic"));
    control<QLineEdit>(*m_form, "Text3")->setText(QStringLiteral("jpg"));
    control<QCheckBox>(*m_form, "Check1")->setChecked(false);
    const Inputs before = inputs();

    clickSmiley();
    QPointer<QWidget> form4 = theOpenWindow("Form4");
    QVERIFY(form4 != nullptr);
    QTRY_VERIFY(window_activation::isInFront(form4));
    QTest::mouseClick(form4->findChild<QPushButton*>("Command1"), Qt::LeftButton);

    QTRY_VERIFY(form4.isNull());
    QVERIFY(m_form->isVisible());
    QVERIFY(inputs() == before);
    QCOMPARE(m_folder->entries(), (std::set<std::string>{"a.jpg", "b.jpg", "notes.txt"}));
}

void HelpAboutMainWindowTest::closedWindowOpensAfresh() {
    clickSimpleHelp();
    clickSmiley();
    QPointer<QWidget> form2 = theOpenWindow("Form2");
    QPointer<QWidget> form4 = theOpenWindow("Form4");
    QVERIFY(form2 != nullptr && form4 != nullptr);
    // A user moves them away before closing them; a fresh window must not remember that.
    const QPoint form2Home = form2->pos();
    const QPoint form4Home = form4->pos();
    form2->move(form2Home + QPoint(40, 40));
    form4->move(form4Home + QPoint(40, 40));
    form2->close();
    form4->close();
    QTRY_VERIFY(form2.isNull() && form4.isNull());

    clickSimpleHelp();
    clickSmiley();
    QWidget* newForm2 = theOpenWindow("Form2");
    QWidget* newForm4 = theOpenWindow("Form4");
    QVERIFY(newForm2 != nullptr && newForm4 != nullptr);
    QCOMPARE(newForm2->pos(), form2Home);
    QCOMPARE(newForm4->pos(), form4Home);
}

void HelpAboutMainWindowTest::aboutBoxKeepsTheProgramRunningAfterTheMainWindowCloses() {
    clickSmiley();
    QPointer<QWidget> form4 = theOpenWindow("Form4");
    QVERIFY(form4 != nullptr);
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);

    // The program's event loop, run as main() runs it: the main window is closed from inside
    // it, then the About box once the loop has handled that.
    bool aboutBoxOpenAfterMainClosed = false;
    qsizetype lastClosedAfterMainClosed = -1;
    QTimer::singleShot(0, [&] {
        m_form->close();
        QTimer::singleShot(0, [&] {
            aboutBoxOpenAfterMainClosed = !form4.isNull() && form4->isVisible();
            lastClosedAfterMainClosed = lastClosed.size();
            form4->close();
        });
    });
    const form1_test::Deadline deadline;
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(!deadline.expired());
    QVERIFY(aboutBoxOpenAfterMainClosed);
    QCOMPARE(lastClosedAfterMainClosed, 0);
    QCOMPARE(lastClosed.size(), 1);
}

ZURARIO_WINDOW_TEST_MAIN(HelpAboutMainWindowTest)
#include "help_about_main_window_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Where a pass through the main window keeps its record: under $XDG_STATE_HOME, which the test
// program's main() pointed at a folder of its own (PrivateStateHome). state_home_canary_test.sh
// runs this, and a window test that numbers files through Form1, with HOME and XDG_STATE_HOME
// on a canary folder and checks that nothing reached it.

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "tests/windows/form1_fixture.h"
#include "tests/windows/form1_test_support.h"
#include "tests/windows/window_test_main.h"
#include "windows/desktop/japanese_font.h"

class StateHomeTest : public QObject, private form1_test::Form1Fixture {
    Q_OBJECT

private slots:
    void initTestCase() { windows::installJapaneseFontSubstitutes(); }
    void cleanup() { closeForm1(); }

    void aPassKeepsItsRecordUnderTheStateHome() {
        QVERIFY(openForm1({{"a.jpg", "photo a"}, {"b.jpg", "photo b"}}));
        m_form->findChild<browser::FileList*>("File1")->selectAll();
        form1_test::control<QLineEdit>(*m_form, "Text3")->setText(QStringLiteral("jpg"));
        const form1_test::MessageBoxAnswerer answerer;
        QTest::mouseClick(form1_test::control<QPushButton>(*m_form, "Command1"), Qt::LeftButton);
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().front().title, QStringLiteral("作業完了"));
        QCOMPARE(m_folder->entries(), (std::set<std::string>{"1.jpg", "2.jpg", "a.jpg", "b.jpg"}));
        // The record went with the pass's end; the folder it was kept in stays.
        QVERIFY(QDir(qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/zurario")).exists());
    }
};

ZURARIO_WINDOW_TEST_MAIN(StateHomeTest)
#include "state_home_test.moc"

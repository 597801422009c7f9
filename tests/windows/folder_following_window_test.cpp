// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's lists follow the folder: a file another program makes shows by itself, F5
// reads the folder at once, and nothing changes in the lists while a pass runs (its message
// included), what changed then showing once it has ended.

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "browser/file_list.h"
#include "browser/folder_watch.h"
#include "tests/support/qt_test_main.h"
#include "tests/windows/form1_fixture.h"
#include "tests/windows/form1_test_support.h"
#include "windows/desktop/japanese_font.h"

using form1_test::entries;

class FolderFollowingWindowTest : public QObject, form1_test::Form1Fixture {
    Q_OBJECT

private:
    QString pathOf(const std::string& name) const {
        return QString::fromStdString(m_folder->pathOf(name));
    }
    browser::FileList* file1() const {
        return form1_test::control<browser::FileList>(*m_form, "File1");
    }

private slots:
    void initTestCase() { windows::useJapaneseFont(); }
    void cleanup() { closeForm1(); }

    void aFileAnotherProgramMakesShows() {
        QVERIFY(openForm1(form1_test::kPhotosAndANote));
        QCOMPARE(QProcess::execute("touch", {pathOf("c.jpg")}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(entries(*file1()),
                                  (QStringList{"a.jpg", "b.jpg", "c.jpg", "notes.txt"}), 5000);
    }

    void f5ReadsTheFolderAtOnce() {
        QVERIFY(openForm1(form1_test::kPhotosAndANote, form1_test::Until::kActive));
        m_folder->write("c.jpg", "c");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCOMPARE(entries(*file1()), (QStringList{"a.jpg", "b.jpg", "c.jpg", "notes.txt"}));
    }

    // The pass's message is up (nothing was selected): the pass has not ended, and a file made
    // meanwhile waits until it has.
    void theListsHoldWhileAPassRuns() {
        QVERIFY(openForm1(form1_test::kPhotosAndANote));
        auto* watch = m_form->findChild<browser::FolderWatch*>();
        QVERIFY(watch != nullptr);
        QSignalSpy heldBack(watch, &browser::FolderWatch::heldBack);
        QStringList shownDuringThePass;
        form1_test::MessageBoxAnswerer answerer([&] {
            QProcess::execute("touch", {pathOf("c.jpg")});
            QTRY_VERIFY_WITH_TIMEOUT(heldBack.count() > 0, 5000);
            shownDuringThePass = entries(*file1());
        });
        m_form->Command1_Click();
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(shownDuringThePass, (QStringList{"a.jpg", "b.jpg", "notes.txt"}));
        QTRY_COMPARE_WITH_TIMEOUT(entries(*file1()),
                                  (QStringList{"a.jpg", "b.jpg", "c.jpg", "notes.txt"}), 5000);
    }
};

ZURARIO_QTEST_MAIN(FolderFollowingWindowTest)
#include "folder_following_window_test.moc"

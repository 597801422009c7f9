// SPDX-License-Identifier: GPL-3.0-or-later
// The lists follow the folder: what another program makes or removes there shows by itself,
// keeping the selection by name; F5 reads the folder at once; held lists wait; and a folder that
// never stops changing is read about once a second.

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "browser/file_browser.h"
#include "browser/folder_watch.h"
#include "tests/browser/browser_fixtures.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/temp_folder.h"

namespace {

using browser::FileBrowser;
using browser_testing::FaultyListing;
using browser_testing::FixedDrives;
using Names = std::vector<std::string>;

const QStringList kFileTypes = {"ALL FILE", "jpg"};

/// Runs `program` with `arguments` to its end: another program than this one, at work in the
/// folder.
bool runOtherProgram(const QString& program, const QStringList& arguments) {
    return QProcess::execute(program, arguments) == 0;
}

}  // namespace

class FolderFollowingTest : public QObject {
    Q_OBJECT

private:
    void open(const testing_support::Contents& files) {
        m_folder = std::make_unique<testing_support::TempFolder>(files);
        m_drives = std::make_unique<FixedDrives>(std::vector<browser::Drive>{{"/", QString()}});
        m_frame = std::make_unique<QWidget>();
        m_browser = new FileBrowser(
            m_frame.get(), m_folder->path(), kFileTypes,
            [](const QString&, const QString&, engine::MessageStyle) {}, *m_drives, m_listing);
        m_browser->dir1()->setGeometry(0, 0, 220, 220);
        m_browser->file1()->setGeometry(230, 0, 240, 220);
        m_frame->resize(480, 240);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }

    Names fileNames() const {
        Names names;
        for (int row = 0; row < m_browser->file1()->count(); ++row) {
            names.push_back(m_browser->file1()->name(row));
        }
        return names;
    }

    Names selectedNames() const { return m_browser->file1()->selectedNames(); }

    bool folderListed(const std::string& name) const {
        const QAbstractItemModel* model = m_browser->dir1()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == QString::fromStdString(name)) {
                return true;
            }
        }
        return false;
    }

    void select(const Names& names) {
        browser::FileList* file1 = m_browser->file1();
        file1->clearSelection();
        for (int row = 0; row < file1->count(); ++row) {
            for (const std::string& name : names) {
                if (file1->name(row) == name) {
                    file1->selectionModel()->select(file1->model()->index(row, 0),
                                                    QItemSelectionModel::Select);
                }
            }
        }
    }

    QString pathOf(const std::string& name) const {
        return QString::fromStdString(m_folder->pathOf(name));
    }

private slots:
    void cleanup() {
        m_frame.reset();
        m_folder.reset();
    }

    void whatAnotherProgramDoesShowsAndTheSelectionStays() {
        open({{"b.jpg", "b"}, {"c.jpg", "c"}, {"d.jpg", "d"}});
        select({"b.jpg", "d.jpg"});

        QVERIFY(runOtherProgram("touch", {pathOf("a.jpg")}));
        QVERIFY(runOtherProgram("mkdir", {pathOf("新しいフォルダー")}));
        QTRY_COMPARE_WITH_TIMEOUT(fileNames(), (Names{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(folderListed("新しいフォルダー"), 5000);
        QCOMPARE(selectedNames(), (Names{"b.jpg", "d.jpg"}));

        // A selected file taken away: the others stay selected.
        QVERIFY(runOtherProgram("rm", {pathOf("b.jpg")}));
        QTRY_COMPARE_WITH_TIMEOUT(fileNames(), (Names{"a.jpg", "c.jpg", "d.jpg"}), 5000);
        QCOMPARE(selectedNames(), Names{"d.jpg"});
    }

    // F5 reads the folder at once, held lists or not; held, they do not follow by themselves,
    // and show what changed once they are let go.
    void f5ReadsAtOnceAndHeldListsWait() {
        open({{"a.jpg", "a"}});
        auto* watch = m_browser->findChild<browser::FolderWatch*>();
        QVERIFY(watch != nullptr);
        QSignalSpy heldBack(watch, &browser::FolderWatch::heldBack);
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));

        m_browser->holdLists();
        m_folder->write("b.jpg", "b");
        QTest::keyClick(m_browser->file1(), Qt::Key_F5);
        QCOMPARE(fileNames(), (Names{"a.jpg", "b.jpg"}));

        m_folder->write("c.jpg", "c");
        QTRY_VERIFY_WITH_TIMEOUT(heldBack.count() > 0, 5000);
        QCOMPARE(fileNames(), (Names{"a.jpg", "b.jpg"}));
        m_browser->releaseLists();
        QTRY_COMPARE_WITH_TIMEOUT(fileNames(), (Names{"a.jpg", "b.jpg", "c.jpg"}), 5000);
    }

    // A folder that changes every 10 ms for two and a half seconds is read a few times, not
    // at every change, and the last change shows.
    void aFolderThatNeverStopsChangingIsReadAboutOnceASecond() {
        open({});
        const int readsBefore = m_listing.fileReads();
        QElapsedTimer elapsed;
        elapsed.start();
        int made = 0;
        QTimer writer;
        connect(&writer, &QTimer::timeout, this, [&] {
            if (elapsed.elapsed() >= 2500) {
                writer.stop();
                return;
            }
            m_folder->write("f" + std::to_string(made++) + ".jpg");
        });
        writer.start(10);
        QTRY_VERIFY_WITH_TIMEOUT(!writer.isActive(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->file1()->count(), made, 5000);
        const int reads = m_listing.fileReads() - readsBefore;
        const qint64 seconds = (elapsed.elapsed() + 999) / 1000;
        QVERIFY2(made > 50, qPrintable(QString::number(made)));
        QVERIFY2(reads >= 2 && reads <= seconds + 1,
                 qPrintable(QStringLiteral("%1 reads in %2 s for %3 changes")
                                .arg(reads)
                                .arg(seconds)
                                .arg(made)));
    }

private:
    FaultyListing m_listing;
    std::unique_ptr<testing_support::TempFolder> m_folder;
    std::unique_ptr<FixedDrives> m_drives;
    std::unique_ptr<QWidget> m_frame;
    FileBrowser* m_browser = nullptr;
};

ZURARIO_QTEST_MAIN(FolderFollowingTest)
#include "folder_following_test.moc"

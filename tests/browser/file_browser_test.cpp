// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cerrno>
#include <memory>
#include <stdexcept>

#include "browser/file_browser.h"
#include "browser/folder_icons.h"
#include "browser/folder_list_model.h"
#include "browser/text_line.h"
#include "engine/platform_error.h"
#include "tests/browser/browser_fixtures.h"
#include "tests/support/mount_attempt.h"
#include "tests/support/must_run_qt.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/temp_folder.h"

using browser::Drive;
using browser::FileBrowser;
using browser_testing::DeadMount;
using browser_testing::FaultyListing;
using browser_testing::FixedDrives;
using testing_support::TempFolder;
using testing_support::tryToMount;

// Drives a real FileBrowser with simulated mouse clicks and keys and checks what its drive, folder
// and file lists then show. A test makes temporary folders, calls open() to put a browser over
// them in a shown window, acts on the controls through the helpers, and compares the lists with
// literal expectations. The folder reads go through m_listing, which counts the file reads and can
// be told to fail, and the browser's messages land in m_messages. These members are shared by the
// tests, so cleanup() puts them back after each one.
Q_DECLARE_METATYPE(browser_testing::FaultyListing::Reads)

namespace {

using Names = std::vector<std::string>;

// The order matters: the box starts on the first entry, and pickingAFileTypeFromTheList counts key
// presses along the list, four down from "ALL FILE" to "html" and a fifth to "jpg".
const QStringList kFileTypes{"ALL FILE", "bmp", "gif", "htm", "html", "jpg"};

// One call of the browser's message callback, kept so that a test can check both what was said and
// how often.
struct Message {
    QString text;
    QString title;
    engine::MessageStyle style;
};

// The names are compared as bytes, not as QString, so a file name that is not valid UTF-8 can be
// checked exactly.
Names namesOf(const browser::FileList& list) {
    Names names;
    for (int i = 0; i < list.count(); ++i) {
        names.push_back(list.name(i));
    }
    return names;
}

// The rows come out in ascending order whatever order they were selected in, so the expected
// vectors must be written ascending too.
std::vector<int> selectedRows(const browser::FileList& list) {
    std::vector<int> rows;
    for (int i = 0; i < list.count(); ++i) {
        if (list.isSelected(i)) {
            rows.push_back(i);
        }
    }
    return rows;
}

// Reads the display text from the model and not from the view, so rows scrolled out of sight count
// as well.
Names folderRows(const browser::FolderList& list) {
    Names rows;
    for (int i = 0; i < list.model()->rowCount(); ++i) {
        rows.push_back(list.model()->index(i, 0).data().toString().toStdString());
    }
    return rows;
}

}  // namespace

/// The file browser as a user drives it, on real temporary folders.
class FileBrowserTest : public QObject {
    Q_OBJECT

private:
    /// A browser over `drives`, started on `start`, shown in a frame of its own.
    void open(std::vector<Drive> drives, const std::string& start) {
        // The drives are made before the browser that is given them, and cleanup() takes the two
        // down in the opposite order.
        m_drives = std::make_unique<FixedDrives>(std::move(drives));
        m_frame = std::make_unique<QWidget>();
        m_browser = new FileBrowser(
            m_frame.get(), start, kFileTypes,
            [this](const QString& text, const QString& title, engine::MessageStyle style) {
                // The message is recorded instead of shown, so no dialog waits for an answer in
                // the middle of a test.
                m_messages.push_back(Message{text, title, style});
            },
            *m_drives, m_listing);
        // The four controls are placed side by side without overlapping, since the helpers send
        // events to positions inside them; the file list, for example, covers x from 230 to 469,
        // within the frame's 480.
        m_browser->dir1()->setGeometry(0, 0, 220, 220);
        m_browser->file1()->setGeometry(230, 0, 240, 220);
        m_browser->drive1()->setGeometry(0, 230, 220, 24);
        m_browser->combo1()->setGeometry(230, 230, 120, 24);
        m_frame->resize(480, 260);
        m_frame->show();
        // Focus and input events need a window that is on the screen, so the helper waits for it
        // before a test sends the first one.
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }

    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the list
    // itself. The row must be in view, as nothing is scrolled here.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        browser::FileList* file1 = m_browser->file1();
        const QRect rect = file1->visualRect(file1->model()->index(row, 0));
        QTest::mouseClick(file1->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    // The centre of the row is worked out once, before the first click, so both events go to the
    // same point even if the click changes the view.
    void doubleClickFolderRow(int row) {
        browser::FolderList* dir1 = m_browser->dir1();
        const QPoint point = dir1->visualRect(dir1->model()->index(row, 0)).center();
        // A double-click as the platform delivers it: a click, then the double-click event.
        QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(dir1->viewport(), Qt::LeftButton, {}, point);
    }

    // The keys arrive one by one, each a change of its own for the browser. They replace whatever
    // is selected in the box and are otherwise inserted at the cursor, so a test that wants a
    // fresh file type calls selectAll() first.
    void typeFileType(const QString& keys) {
        QLineEdit* edit = m_browser->combo1()->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, keys);
    }

    // The browser reads through this very object, so a fault set or healed after open() takes
    // effect at its next read. Members are destroyed in reverse order, so being declared first
    // lets the listing outlast the frame.
    FaultyListing m_listing;
    std::unique_ptr<FixedDrives> m_drives;
    std::unique_ptr<QWidget> m_frame;
    // Created with the frame as its parent and not deleted here; use it only between open() and
    // the reset of m_frame.
    FileBrowser* m_browser = nullptr;
    std::vector<Message> m_messages;

private slots:
    // Qt Test calls this after each test function, and after each data row. The frame goes first
    // because the browser in it was given the drives and the listing. The listing is assigned
    // afresh, which clears both its read count and any fault left set.
    void cleanup() {
        m_frame.reset();
        m_drives.reset();
        m_messages.clear();
        m_listing = FaultyListing();
    }

    void startsWithTheControlsOfTheFrame() {
        TempFolder tree;
        open({{"/", {}}}, tree.path());
        // The controls are looked up by object name, so these strings are part of what the browser
        // has to keep.
        for (const char* name : {"Drive1", "Dir1", "File1", "Combo1", "Label2"}) {
            QVERIFY2(m_frame->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
        }
        QComboBox* combo1 = m_browser->combo1();
        QVERIFY(combo1->isEditable());
        QCOMPARE(combo1->currentText(), QStringLiteral("ALL FILE"));
        QStringList items;
        for (int i = 0; i < combo1->count(); ++i) {
            items << combo1->itemText(i);
        }
        QCOMPARE(items, kFileTypes);
        QCOMPARE(m_browser->label2()->text(), QStringLiteral("ファイルの種類"));
        QCOMPARE(m_browser->file1()->pattern(), QStringLiteral("*.*"));
        QCOMPARE(m_browser->file1()->folder(), tree.path());
        QCOMPARE(m_browser->dir1()->path(), tree.path());
        // A drive without a label shows its path alone; changingDriveGoesToItsCurrentFolder covers
        // one with a label.
        QCOMPARE(m_browser->drive1()->currentText(), QStringLiteral("/"));
        QVERIFY(m_browser->file1()->selectionMode() == QAbstractItemView::ExtendedSelection);
    }

    void fileListShowsTheVisibleFilesInCaseInsensitiveOrder() {
        TempFolder tree;
        // B.txt and b.txt differ only in case, and so do the two names that spell Ä and ä in
        // UTF-8, which needs a case-sensitive file system. FF FE is not valid UTF-8, so that name
        // must come through without being converted.
        for (const char* name : {"b.txt", "B.txt", "a.TXT", "README", "Zeta.jpg", ".hidden",
                                 "\xFF\xFE.bin", "\xC3\xA4.txt", "\xC3\x84.txt", "10", "9"}) {
            tree.write(name);
        }
        tree.makeFolder("folder");
        tree.makeLink("link-to-file", "README");
        tree.makeLink("link-to-folder", "folder");
        tree.makeLink("broken-link", "nowhere");
        tree.makePipe("pipe");
        open({{"/", {}}}, tree.path());
        // The dot file, the folder, the link to a folder, the broken link and the pipe are left
        // out, while a link to a file stays. Names equal but for case follow their byte values, so
        // B.txt is before b.txt, and digits compare as characters, so "10" is before "9".
        const Names expected = {
            "10",     "9",        "a.TXT",        "B.txt",        "b.txt",       "link-to-file",
            "README", "Zeta.jpg", "\xC3\x84.txt", "\xC3\xA4.txt", "\xFF\xFE.bin"};
        QCOMPARE(namesOf(*m_browser->file1()), expected);
    }

    void extendedSelectionByMouseAndKeyboard() {
        TempFolder tree;
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
            tree.write(name);
        }
        open({{"/", {}}}, tree.path());
        browser::FileList* file1 = m_browser->file1();
        file1->setFocus();

        clickRow(1);
        QCOMPARE(selectedRows(*file1), (std::vector<int>{1}));
        clickRow(3, Qt::ShiftModifier);
        QCOMPARE(selectedRows(*file1), (std::vector<int>{1, 2, 3}));
        // Control adds row 5 without dropping the range 1 to 3, and the next Control click takes
        // row 2 out of it again.
        clickRow(5, Qt::ControlModifier);
        QCOMPARE(selectedRows(*file1), (std::vector<int>{1, 2, 3, 5}));
        clickRow(2, Qt::ControlModifier);
        QCOMPARE(selectedRows(*file1), (std::vector<int>{1, 3, 5}));
        clickRow(4);
        QCOMPARE(selectedRows(*file1), (std::vector<int>{4}));

        // The plain click left row 4 as both the current row and the anchor, so Shift and Down
        // stretch the selection to row 5, the last one.
        QTest::keyClick(file1, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(selectedRows(*file1), (std::vector<int>{4, 5}));
        QTest::keyClick(file1, Qt::Key_Home);
        QCOMPARE(selectedRows(*file1), (std::vector<int>{0}));
        // Control and Down move the current row without selecting: from 0 to 1 to 2. Control and
        // Space then add row 2, and row 0 is still selected from Home.
        QTest::keyClick(file1, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(file1, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(file1, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(selectedRows(*file1), (std::vector<int>{0, 2}));
    }

    void fileRowsLeaveRoomAboveAndBelowTheText() {
        TempFolder tree;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            tree.write(name);
        }
        open({{"/", {}}}, tree.path());
        browser::FileList* file1 = m_browser->file1();
        QVERIFY(file1->uniformItemSizes());
        // One Japanese line, whatever the face's own line (the windows' tests check the glyphs
        // fit it in each face a desktop may have).
        const int textHeight = browser::textLineHeight(file1->font());
        // The first y free below the rows seen so far. QRect::bottom() is the last pixel inside
        // the rectangle, so the next row may start one further down; a smaller top would mean that
        // two rows overlap.
        int top = 0;
        for (int row = 0; row < file1->count(); ++row) {
            const QRect rect = file1->visualRect(file1->model()->index(row, 0));
            // The descenders of one name stay clear of the highlight of the next row.
            QVERIFY2(rect.height() >= textHeight + 2, qPrintable(QString::number(row)));
            // The upper bound keeps the rows from growing loose: with a text line of 16 pixels, a
            // row may be 18 to 22 high.
            QVERIFY(rect.height() <= textHeight + 6);
            QVERIFY(rect.top() >= top);
            top = rect.bottom() + 1;
        }
    }

    void refreshLeavesNothingSelected() {
        TempFolder tree;
        tree.write("a");
        tree.write("b");
        open({{"/", {}}}, tree.path());
        clickRow(0);
        clickRow(1, Qt::ShiftModifier);
        QCOMPARE(selectedRows(*m_browser->file1()).size(), std::size_t(2));
        tree.write("c");
        // Counted from here because opening the browser has already read the folder; the refresh
        // must add exactly one read.
        const int readsBefore = m_listing.fileReads();
        m_browser->refreshFileList();
        QCOMPARE(m_listing.fileReads(), readsBefore + 1);
        QCOMPARE(namesOf(*m_browser->file1()), (Names{"a", "b", "c"}));
        QVERIFY(selectedRows(*m_browser->file1()).empty());
    }

    // The names are the same before and after, so a refresh that skipped its work for an unchanged
    // folder would leave row 1 selected and fail here.
    void refreshOfAnUnchangedFolderStillLeavesNothingSelected() {
        TempFolder tree;
        tree.write("a");
        tree.write("b");
        open({{"/", {}}}, tree.path());
        clickRow(1);
        m_browser->refreshFileList();
        QCOMPARE(namesOf(*m_browser->file1()), (Names{"a", "b"}));
        QVERIFY(selectedRows(*m_browser->file1()).empty());
    }

    void refreshShowsAFolderThatChangedButKeptItsSize() {
        TempFolder tree;
        for (const char* name : {"a", "B", "c"}) {
            tree.write(name);
        }
        open({{"/", {}}}, tree.path());
        // One file goes and another comes, so the count stays at three; comparing only the number
        // of files would miss the change.
        tree.remove("B");
        tree.write("0");
        m_browser->refreshFileList();
        QCOMPARE(namesOf(*m_browser->file1()), (Names{"0", "a", "c"}));
        typeFileType(QStringLiteral("x"));
        QVERIFY(namesOf(*m_browser->file1()).empty());
        // The folder changes again while the file type hides all its files. Going back to "ALL
        // FILE" must show the folder as it is now, with d.x in place of c, and not the three names
        // listed before.
        tree.remove("c");
        tree.write("d.x");
        m_browser->combo1()->setEditText(QStringLiteral("ALL FILE"));
        m_browser->Combo1_Change();
        QCOMPARE(namesOf(*m_browser->file1()), (Names{"0", "a", "d.x"}));
    }

    // A refresh called by the program passes the failure on as an exception, unlike a folder
    // opened by the user, which ends in a message. The rows already listed must survive the failed
    // read.
    void refreshOfAFolderThatCannotBeReadThrows() {
        TempFolder tree;
        tree.write("a");
        open({{"/", {}}}, tree.path());
        m_listing.failBelow(tree.path(), ENOTCONN);
        try {
            m_browser->refreshFileList();
            QFAIL("the refresh did not throw");
        } catch (const engine::PlatformError& error) {
            QCOMPARE(error.number(), int(engine::kDeviceUnavailable));
        }
        QCOMPARE(namesOf(*m_browser->file1()), Names{"a"});
    }

    void typingAFileTypeRereadsAtEveryKey() {
        TempFolder tree;
        for (const char* name : {"a.jpg", "B.JPG", "c.jpeg", "d.j", "e.png", "noext"}) {
            tree.write(name);
        }
        open({{"/", {}}}, tree.path());
        // With the initial "ALL FILE" selected, the first key replaces it, so the box holds "j"
        // and not "ALL FILEj".
        m_browser->combo1()->lineEdit()->selectAll();
        const int readsBefore = m_listing.fileReads();

        struct Step {
            char key;
            const char* pattern;
            Names shown;
        };
        // The pattern follows exactly the keys typed: "j" gives "*.j" even though the list offers
        // "jpg". Extensions match whole and without regard to case, so "*.jpg" finds B.JPG but not
        // c.jpeg, and "*.jp" finds nothing.
        const Step steps[] = {
            {'j', "*.j", {"d.j"}},
            {'p', "*.jp", {}},
            {'g', "*.jpg", {"a.jpg", "B.JPG"}},
        };
        int reads = readsBefore;
        for (const Step& step : steps) {
            typeFileType(QString(QChar::fromLatin1(step.key)));
            // Exactly one read for each key; a second read for the same change would fail here as
            // surely as none.
            QCOMPARE(m_listing.fileReads(), ++reads);
            QCOMPARE(m_browser->file1()->pattern(), QString::fromLatin1(step.pattern));
            QCOMPARE(namesOf(*m_browser->file1()), step.shown);
        }
        QCOMPARE(m_listing.fileReadFolders().back(), tree.path());

        // Emptying the box leaves the files without an extension.
        QTest::keyClick(m_browser->combo1()->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_browser->combo1()->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(m_browser->combo1()->currentText(), QString());
        QCOMPARE(m_browser->file1()->pattern(), QStringLiteral("*."));
        QCOMPARE(namesOf(*m_browser->file1()), Names{"noext"});

        // "ALL FILE" is recognised in any mix of case and stands for all six files, noext among
        // them, instead of being taken as an extension.
        typeFileType(QStringLiteral("aLL fILE"));
        QCOMPARE(m_browser->file1()->pattern(), QStringLiteral("*.*"));
        QCOMPARE(m_browser->file1()->count(), 6);
        QVERIFY(m_messages.empty());
    }

    void pickingAFileTypeFromTheList() {
        TempFolder tree;
        for (const char* name : {"page.html", "page.htm", "pic.jpg"}) {
            tree.write(name);
        }
        open({{"/", {}}}, tree.path());
        QComboBox* combo1 = m_browser->combo1();
        combo1->setFocus();
        // The spy shows that each key press counted as a pick, so the four reads checked below
        // match four picks one to one.
        QSignalSpy activated(combo1, &QComboBox::activated);
        const int readsBefore = m_listing.fileReads();
        // Down from "ALL FILE" walks the items, and each is a pick: "bmp", "gif", "htm", "html".
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(combo1, Qt::Key_Down);
        }
        QCOMPARE(activated.count(), 4);
        QCOMPARE(m_listing.fileReads(), readsBefore + 4);
        QCOMPARE(m_browser->file1()->pattern(), QStringLiteral("*.html"));
        QCOMPARE(namesOf(*m_browser->file1()), Names{"page.html"});
        QTest::keyClick(combo1, Qt::Key_Down);
        QCOMPARE(namesOf(*m_browser->file1()), Names{"pic.jpg"});
    }

    void aFileTypeNoNameCanHaveIsSaidOnce() {
        TempFolder tree;
        tree.write("a.b");
        open({{"/", {}}}, tree.path());
        m_browser->combo1()->lineEdit()->selectAll();
        // "a" alone is a valid type. The slash, which no Linux file name can contain, makes it
        // invalid and brings the message; the "b" after it keeps it invalid and must say nothing
        // more.
        typeFileType(QStringLiteral("a/b"));
        QCOMPARE(m_messages.size(), std::size_t(1));
        QCOMPARE(m_messages[0].title, QStringLiteral("エラーメッセージ"));
        QCOMPARE(m_messages[0].style, engine::MessageStyle::Warning);
        QVERIFY(!m_browser->file1()->patternValid());
        QCOMPARE(m_browser->file1()->count(), 0);
        // The text is now "a/bc", still invalid, so the message count stays at one. Replacing it
        // all with "b" makes the pattern valid again and the files come back.
        typeFileType(QStringLiteral("c"));
        QCOMPARE(m_messages.size(), std::size_t(1));
        m_browser->combo1()->lineEdit()->selectAll();
        typeFileType(QStringLiteral("b"));
        QVERIFY(m_browser->file1()->patternValid());
        QCOMPARE(namesOf(*m_browser->file1()), Names{"a.b"});
    }

    void folderListShowsTheChainAndTheSubFolders() {
        TempFolder tree;
        tree.makeFolder("top");
        tree.makeFolder("top/Beta");
        tree.makeFolder("top/alpha");
        tree.makeFolder("top/.hidden");
        tree.write("top/file");
        open({{tree.path(), {}}}, tree.pathOf("top"));
        browser::FolderList* dir1 = m_browser->dir1();
        // The drive's root comes first with its full path, then the folders down to the open one
        // by name, then the sub-folders of the open one sorted without regard to case. The hidden
        // folder and the file are absent.
        QCOMPARE(folderRows(*dir1), (Names{tree.path(), "top", "alpha", "Beta"}));
        const QAbstractItemModel* model = dir1->model();
        const int depthRole = browser::FolderListModel::kDepthRole;
        QCOMPARE(model->index(0, 0).data(depthRole).toInt(), 0);
        QCOMPARE(model->index(1, 0).data(depthRole).toInt(), 1);
        QCOMPARE(model->index(2, 0).data(depthRole).toInt(), 2);
        QCOMPARE(model->index(3, 0).data(depthRole).toInt(), 2);
        // Icons with equal cache keys share the same picture, so this tells cheaply that the chain
        // rows use one icon and the sub-folder rows another.
        const auto iconKey = [&](int row) {
            return model->index(row, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey();
        };
        QCOMPARE(iconKey(0), iconKey(1));
        QCOMPARE(iconKey(2), iconKey(3));
        QVERIFY(iconKey(1) != iconKey(2));
        // The comparison below is pixel by pixel. QImage counts images of different formats as
        // unequal, so both sides are converted to ARGB32 first, and both are taken at a ratio of
        // 1.
        const auto shown = [&](int row) {
            const QIcon icon = model->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
            return icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        const auto drawn = [](browser::FolderLook look) {
            return browser::drawFolder(look, 1).convertToFormat(QImage::Format_ARGB32);
        };
        QCOMPARE(shown(1), drawn(browser::FolderLook::Open));
        QCOMPARE(shown(2), drawn(browser::FolderLook::Closed));
        QCOMPARE(dir1->currentIndex().row(), 1);
    }

    void openingASubFolderMovesTheFileList() {
        TempFolder tree;
        tree.makeFolder("sub");
        tree.write("sub/photo.jpg");
        tree.write("sub/photo.png");
        tree.write("top.jpg");
        open({{"/", {}}}, tree.path());
        m_browser->combo1()->lineEdit()->selectAll();
        typeFileType(QStringLiteral("jpg"));
        // Selects top.jpg so that the empty selection checked after the move means something.
        clickRow(0);
        browser::FolderList* dir1 = m_browser->dir1();
        // Sub-folders follow the chain of open folders, and this folder has just one, so the last
        // row is "sub".
        const int subRow = dir1->model()->rowCount() - 1;

        doubleClickFolderRow(subRow);
        QCOMPARE(dir1->path(), tree.pathOf("sub"));
        QCOMPARE(m_browser->file1()->folder(), tree.pathOf("sub"));
        QCOMPARE(m_browser->file1()->pattern(), QStringLiteral("*.jpg"));
        QCOMPARE(namesOf(*m_browser->file1()), Names{"photo.jpg"});
        QVERIFY(selectedRows(*m_browser->file1()).empty());

        // Enter on the folder above goes back up.
        dir1->setFocus();
        // Opening "sub" made its row the current one, so a single Up lands on the folder above it.
        QTest::keyClick(dir1, Qt::Key_Up);
        QTest::keyClick(dir1, Qt::Key_Return);
        QCOMPARE(dir1->path(), tree.path());
        QCOMPARE(namesOf(*m_browser->file1()), Names{"top.jpg"});
        QVERIFY(m_messages.empty());
    }

    void aFolderThatCannotBeOpenedLeavesBothLists() {
        TempFolder tree;
        tree.makeFolder("sub");
        tree.write("a");
        open({{"/", {}}}, tree.path());
        m_listing.failBelow(tree.pathOf("sub"), EACCES);
        browser::FolderList* dir1 = m_browser->dir1();
        // Taken before the attempt, so that the whole folder list, and not only its path, is shown
        // to be unchanged.
        const Names rowsBefore = folderRows(*dir1);
        doubleClickFolderRow(dir1->model()->rowCount() - 1);
        QCOMPARE(dir1->path(), tree.path());
        QCOMPARE(folderRows(*dir1), rowsBefore);
        QCOMPARE(m_browser->file1()->folder(), tree.path());
        QCOMPARE(m_messages.size(), std::size_t(1));
        QCOMPARE(m_messages[0].title, QStringLiteral("エラーメッセージ"));
    }

    void changingDriveGoesToItsCurrentFolder() {
        TempFolder one;
        TempFolder two;
        one.makeFolder("deep");
        one.write("deep/in-one");
        two.write("in-two");
        // Two temporary folders stand in for drives, so a drive's root need not be "/". The
        // browser starts below the first root, which gives that drive a current folder to come
        // back to.
        open({{one.path(), {}}, {two.path(), QStringLiteral("TWO")}}, one.pathOf("deep"));
        browser::DriveList* drive1 = m_browser->drive1();
        QCOMPARE(drive1->currentIndex(), 0);
        drive1->setFocus();

        QTest::keyClick(drive1, Qt::Key_Down);
        QCOMPARE(drive1->currentText(), QString::fromStdString(two.path() + " [TWO]"));
        QCOMPARE(m_browser->dir1()->path(), two.path());
        QCOMPARE(namesOf(*m_browser->file1()), Names{"in-two"});

        // Back on the first drive, its current folder is the one last shown there.
        QTest::keyClick(drive1, Qt::Key_Up);
        QCOMPARE(m_browser->dir1()->path(), one.pathOf("deep"));
        QCOMPARE(m_browser->dir1()->root(), one.path());
        QCOMPARE(namesOf(*m_browser->file1()), Names{"in-one"});
        QVERIFY(m_messages.empty());
    }

    void aDrivesFolderThatHasGoneFallsBackToItsRoot() {
        TempFolder one;
        TempFolder two;
        one.makeFolder("deep");
        one.write("at-root");
        open({{one.path(), {}}, {two.path(), {}}}, one.pathOf("deep"));
        browser::DriveList* drive1 = m_browser->drive1();
        drive1->setFocus();
        QTest::keyClick(drive1, Qt::Key_Down);
        // The folder disappears while the other drive is shown, so the browser finds out only on
        // its way back. It must then settle for the root without a message.
        one.remove("deep");
        QTest::keyClick(drive1, Qt::Key_Up);
        QCOMPARE(m_browser->dir1()->path(), one.path());
        QCOMPARE(namesOf(*m_browser->file1()), Names{"at-root"});
        QVERIFY(m_messages.empty());
    }

    // Each row gives the error, which reads fail, and whether the user is told that the drive is
    // not ready. A refused permission says nothing here, although opening a sub-folder with the
    // same error does bring a message.
    void driveThatIsNotReady_data() {
        using Reads = FaultyListing::Reads;
        QTest::addColumn<int>("errnoValue");
        // A column of a type of our own works only because the enum is declared to Qt's meta-type
        // system at the top.
        QTest::addColumn<Reads>("reads");
        QTest::addColumn<bool>("saysNotReady");
        QTest::newRow("no medium") << ENOMEDIUM << Reads::Both << true;
        QTest::newRow("gone away") << ENOTCONN << Reads::Both << true;
        QTest::newRow("device error") << EIO << Reads::Both << true;
        QTest::newRow("permission denied") << EACCES << Reads::Both << false;
        // The folder list has read the drive by the time the file list fails: it goes back.
        QTest::newRow("gone between the reads") << ENOTCONN << Reads::FilesOnly << true;
        QTest::newRow("files refused") << EACCES << Reads::FilesOnly << false;
    }

    void driveThatIsNotReady() {
        QFETCH(int, errnoValue);
        QFETCH(FaultyListing::Reads, reads);
        QFETCH(bool, saysNotReady);
        TempFolder here;
        TempFolder other;
        here.write("stays");
        here.makeFolder("sub");
        open({{here.path(), {}}, {other.path(), {}}}, here.path());
        // Set after open() so that the browser starts normally. Only folders at or below the
        // second drive fail, and the first one stays readable for going back.
        m_listing.failBelow(other.path(), errnoValue, reads);
        pickSecondDriveAndExpectNoMove(here, saysNotReady);
    }

    // A failed pick leaves the drive list on the second drive while the folders stay on the first.
    // Going up and then down again must therefore treat the first drive as the current one,
    // remember its folder "sub", and reach the second once it can be read.
    void aDriveThatWasNotReadyCanBePickedAgain() {
        TempFolder here;
        TempFolder other;
        here.makeFolder("sub");
        other.write("in-other");
        open({{here.path(), {}}, {other.path(), {}}}, here.path());
        m_listing.failBelow(other.path(), ENOMEDIUM);
        browser::DriveList* drive1 = m_browser->drive1();
        drive1->setFocus();
        QTest::keyClick(drive1, Qt::Key_Down);
        QCOMPARE(m_messages.size(), std::size_t(1));

        // Still on the first drive, though the drive list shows the second.
        doubleClickFolderRow(m_browser->dir1()->model()->rowCount() - 1);
        QCOMPARE(m_browser->dir1()->path(), here.pathOf("sub"));
        m_listing.heal();
        drive1->setFocus();
        QTest::keyClick(drive1, Qt::Key_Up);
        QCOMPARE(m_browser->dir1()->path(), here.pathOf("sub"));
        QTest::keyClick(drive1, Qt::Key_Down);
        QCOMPARE(m_browser->dir1()->path(), other.path());
        QCOMPARE(namesOf(*m_browser->file1()), Names{"in-other"});
        // Still the one message from the first attempt: neither the return nor the second,
        // successful pick may add another.
        QCOMPARE(m_messages.size(), std::size_t(1));
    }

    void driveWhoseFileSystemHasGoneAway() {
        TempFolder here;
        TempFolder other;
        here.write("stays");
        here.makeFolder("sub");
        other.makeFolder("source");
        other.makeFolder("mount");
        // Declared after the temporary folders, so the unmount comes before the folder holding the
        // mount point is removed.
        const auto dead = tryToMount<DeadMount>(other.pathOf("source"), other.pathOf("mount"));
        if (dead.mount == nullptr) {
            ZURARIO_QSKIP(QStringLiteral("no dead FUSE mount: ") +
                          QString::fromStdString(dead.whyNot));
        }
        open({{here.path(), {}}, {other.pathOf("mount"), {}}}, here.path());
        pickSecondDriveAndExpectNoMove(here, true);
        // The browser must be gone before the mount is undone at the end of this function, which
        // is earlier than cleanup() runs.
        m_frame.reset();
    }

private:
    // Needs a browser on the first of two drives, with no message yet and "stays" as the only file
    // of `here`. It picks the second drive by keyboard and checks that the folder and file lists
    // have not moved.
    void pickSecondDriveAndExpectNoMove(const TempFolder& here, bool saysNotReady) {
        browser::DriveList* drive1 = m_browser->drive1();
        const Names dirRowsBefore = folderRows(*m_browser->dir1());
        drive1->setFocus();
        QTest::keyClick(drive1, Qt::Key_Down);

        if (saysNotReady) {
            QCOMPARE(m_messages.size(), std::size_t(1));
            QCOMPARE(m_messages[0].text, QStringLiteral("ドライブが準備されていません。"));
            QCOMPARE(m_messages[0].title, QStringLiteral("エラーメッセージ"));
            QCOMPARE(m_messages[0].style, engine::MessageStyle::Warning);
        } else {
            QVERIFY(m_messages.empty());
        }
        // The drive list itself stays on the drive that was picked; only the folder and file lists
        // keep to the old one.
        QCOMPARE(drive1->currentIndex(), 1);
        QCOMPARE(m_browser->dir1()->path(), here.path());
        QCOMPARE(folderRows(*m_browser->dir1()), dirRowsBefore);
        QCOMPARE(m_browser->file1()->folder(), here.path());
        QCOMPARE(namesOf(*m_browser->file1()), Names{"stays"});
    }

private slots:
    void startsOnAFolderThatCannotBeRead() {
        TempFolder tree;
        tree.makeFolder("locked");
        // Set before open(), unlike in the other tests, so that the very first read fails. The
        // browser must still come up on that folder, with an empty file list.
        m_listing.failBelow(tree.pathOf("locked"), EACCES);
        open({{"/", {}}}, tree.pathOf("locked"));
        QCOMPARE(m_browser->dir1()->path(), tree.pathOf("locked"));
        QCOMPARE(m_browser->file1()->count(), 0);
        // The folder above is there to climb to.
        m_listing.heal();
        const int rows = m_browser->dir1()->model()->rowCount();
        // No sub-folders are listed, so the last row is "locked" itself and the one before it is
        // its parent.
        doubleClickFolderRow(rows - 2);
        QCOMPARE(m_browser->dir1()->path(), tree.path());
        QCOMPARE(m_browser->file1()->folder(), tree.path());
    }
};

// The test class has Q_OBJECT and is defined in this .cpp file, so the output of moc has to be
// included after it, as the next line does.
ZURARIO_QTEST_MAIN(FileBrowserTest)
#include "file_browser_test.moc"

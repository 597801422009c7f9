// SPDX-License-Identifier: GPL-3.0-or-later
// The file list selects the files it is given by name, as files chosen in a file manager arrive:
// exactly those, in the list's own order, matched by their raw bytes.

#include <QTest>
#include <string>
#include <vector>

#include "browser/file_list.h"
#include "platform/folder_listing_posix.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/temp_folder.h"

using testing_support::TempFolder;

namespace {

using Names = std::vector<std::string>;

// Shift JIS bytes, which are not UTF-8: the list decodes them only to show them.
const std::string kUndecodable = "\x8e\xca\x90\x5e.jpg";

}  // namespace

Q_DECLARE_METATYPE(Names)

class NameSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void selectsExactlyTheNamesInListOrder_data();
    void selectsExactlyTheNamesInListOrder();
    void theFirstChosenIsCurrentAndInView();
};

void NameSelectionTest::selectsExactlyTheNamesInListOrder_data() {
    QTest::addColumn<Names>("given");
    QTest::addColumn<Names>("selected");
    QTest::addColumn<int>("found");

    QTest::newRow("in another order") << Names{"c.jpg", "a.jpg"} << Names{"a.jpg", "c.jpg"} << 2;
    QTest::newRow("a run and a gap")
        << Names{"b.jpg", "a.jpg", "d.txt"} << Names{"a.jpg", "b.jpg", "d.txt"} << 3;
    // A file manager hands a name once, but a command line may repeat it.
    QTest::newRow("a name twice") << Names{"b.jpg", "b.jpg"} << Names{"b.jpg"} << 1;
    QTest::newRow("bytes that do not decode") << Names{kUndecodable} << Names{kUndecodable} << 1;
    // The letter case decides: "A.JPG" is another file than "a.jpg", beside it in the list.
    QTest::newRow("another letter case") << Names{"A.JPG"} << Names{"A.JPG"} << 1;
    QTest::newRow("hidden, missing and a folder passed over")
        << Names{".hidden", "gone.jpg", "sub", "c.jpg"} << Names{"c.jpg"} << 1;
    QTest::newRow("none shown") << Names{"gone.jpg"} << Names{} << 0;
    QTest::newRow("nothing given") << Names{} << Names{} << 0;
}

// Whatever was selected before goes: the list holds the chosen files and nothing else.
void NameSelectionTest::selectsExactlyTheNamesInListOrder() {
    QFETCH(Names, given);
    QFETCH(Names, selected);
    QFETCH(int, found);
    const TempFolder folder({{"a.jpg", ""},
                             {"A.JPG", ""},
                             {"b.jpg", ""},
                             {"c.jpg", ""},
                             {"d.txt", ""},
                             {".hidden", ""},
                             {kUndecodable, ""}});
    folder.makeFolder("sub");
    platform::PosixFolderListing listing;
    browser::FileList list(listing);
    list.setFolder(folder.path());
    list.selectAll();

    QCOMPARE(list.selectNames(given), static_cast<std::size_t>(found));
    QCOMPARE(list.selectedNames(), selected);
}

// A user who chose the last photos of a long folder sees them at once, and the keyboard goes on
// from the first of them.
void NameSelectionTest::theFirstChosenIsCurrentAndInView() {
    TempFolder folder;
    for (int i = 0; i < 200; ++i) {
        folder.write("IMG_" + std::to_string(1000 + i) + ".jpg");
    }
    platform::PosixFolderListing listing;
    browser::FileList list(listing);
    list.resize(200, 150);
    list.setFolder(folder.path());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    QCOMPARE(list.selectNames({"IMG_1197.jpg", "IMG_1190.jpg"}), 2u);
    QCOMPARE(list.currentIndex().row(), 190);
    QVERIFY(list.viewport()->rect().intersects(list.visualRect(list.currentIndex())));
    QVERIFY(!list.viewport()->rect().intersects(list.visualRect(list.model()->index(0, 0))));
}

ZURARIO_QTEST_MAIN(NameSelectionTest)
#include "name_selection_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a user meets it: what it shows when it opens, where everything is, how
// Tab walks through it, and the renaming pass driven by clicks and keys on a real folder.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "browser/file_list.h"
#include "resources/pointing_hand.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/control_table_check.h"
#include "tests/windows/form1_fixture.h"
#include "tests/windows/form1_test_support.h"
#include "tests/windows/window_activation.h"
#include "tests/windows/window_test_main.h"
#include "windows/desktop/japanese_font.h"
#include "windows/form1.h"
#include "windows/form1_layout.h"

using form1_test::control;
using form1_test::entries;
using form1_test::MessageBoxAnswerer;
using form1_test::selectedCount;
using form1_test::typeOver;

namespace {

// Shared by the warnings, the refusals and the overflow. The box that reports a finished pass has
// a different title, so comparing the title tells the two outcomes apart.
const QString kErrorTitle = QStringLiteral("エラーメッセージ");

/// Clicks the entry `name` of the file list, with Ctrl or Shift as the user holds them.
bool clickEntry(browser::FileList& file1, const QString& name,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // entries() lists the names from row 0 down without skipping any, so a position in it is also
    // the model row. A name that is not listed gives -1, and the caller's QVERIFY then fails
    // instead of a wrong entry being clicked.
    const int row = static_cast<int>(entries(file1).indexOf(name));
    if (row < 0) {
        return false;
    }
    // visualRect() answers in the viewport's coordinates, so the click has to go to the viewport
    // and not to the list widget around it. Nothing scrolls here: the entry must already be in
    // view.
    const QRect place = file1.visualRect(file1.model()->index(row, 0));
    QTest::mouseClick(file1.viewport(), Qt::LeftButton, modifiers, place.center());
    return true;
}

}  // namespace

// Qt Test runs init() and cleanup() around every test function and again for every data row, so no
// row sees files or selections left by another. The _data functions run before init(), when there
// is no window yet, so they may not use m_form or m_folder. QObject has to stay the first base
// class for moc.
class Form1Test : public QObject, private form1_test::Form1Fixture {
    Q_OBJECT

private slots:
    // Runs once, before init() makes the first window, so every Form1 here is built with the
    // substitutes in place.
    void initTestCase() { windows::installJapaneseFontSubstitutes(); }
    void init();
    void cleanup();

    void opensWithInitialValues();
    void showsItemsFontsAndPictures();
    void controlsSitAtTheirPlaces_data();
    void controlsSitAtTheirPlaces();
    void resizingMovesNoControl();
    void shape1IsADiscInTheTextColour_data();
    void shape1IsADiscInTheTextColour();
    void tabWalksTheTableOrder();
    void typicalRequestNumbersTheSelectedFiles();
    void missingInputWarnsAndTouchesNothing_data();
    void missingInputWarnsAndTouchesNothing();
    void refusalSaysWhyAndTouchesNothing_data();
    void refusalSaysWhyAndTouchesNothing();
    void overflowShowsTheNewNamesInTheList();
    void startValueShowsItsBeginningWhenLeft_data();
    void startValueShowsItsBeginningWhenLeft();
};

// Each file has contents of its own, so a test can tell after a pass which file got which new
// name. The note is the one entry that the file type "jpg" hides: with it typed in, four of the
// five names stay listed.
void Form1Test::init() {
    QVERIFY(openForm1({
        {"a.jpg", "photo a"},
        {"b.jpg", "photo b"},
        {"c.jpg", "photo c"},
        {"d.jpg", "photo d"},
        {"notes.txt", "notes"},
    }));
}

// Qt Test calls this even when a failed check made the test function return early, so the window
// and its folder do not live on into the next test.
void Form1Test::cleanup() {
    closeForm1();
}

// The other tests build on these starting values. The refusal test, for example, leaves Combo2
// alone and counts on its "1" to arrive at the name 1.jpg.
void Form1Test::opensWithInitialValues() {
    QCOMPARE(m_form->windowTitle(), QStringLiteral("ズラリオ"));
    QCOMPARE(m_form->size(), QSize(498, 371));
    QVERIFY(m_form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(m_form->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(!m_form->windowIcon().isNull());

    QVERIFY(control<QCheckBox>(*m_form, "Check1")->isChecked());
    QCOMPARE(control<QComboBox>(*m_form, "Combo2")->currentText(), QStringLiteral("1"));
    QCOMPARE(control<QComboBox>(*m_form, "Combo1")->currentText(), QStringLiteral("ALL FILE"));
    for (const char* name : {"Text1", "Text2", "Text3"}) {
        // The name is passed as the message because a failure inside the loop would otherwise not
        // say which box had text in it.
        QVERIFY2(control<QLineEdit>(*m_form, name)->text().isEmpty(), name);
    }

    auto* file1 = control<browser::FileList>(*m_form, "File1");
    QCOMPARE(file1->folder(), m_folder->path());
    QCOMPARE(entries(*file1), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "notes.txt"}));
    QCOMPARE(selectedCount(*file1), 0);
    QCOMPARE(file1->selectionMode(), QAbstractItemView::ExtendedSelection);
}

void Form1Test::showsItemsFontsAndPictures() {
    // Collects the texts in index order, so the comparisons below check the order of the items as
    // well as which ones there are.
    const auto items = [this](const char* name) {
        const auto* box = control<QComboBox>(*m_form, name);
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) {
            texts << box->itemText(i);
        }
        return texts;
    };
    QVERIFY(control<QComboBox>(*m_form, "Combo2")->isEditable());
    QCOMPARE(items("Combo2"), QStringList({"0", "00", "000", "1", "01", "001"}));
    QCOMPARE(items("Combo1"), QStringList({"ALL FILE", "bmp", "gif", "htm", "html", "jpg"}));

    // The label is in the labels' face, which has Japanese glyphs.
    const QFont font = control<QLabel>(*m_form, "Label2")->font();
    QCOMPARE(font.family(), windows::labelFontFace());
    QCOMPARE(font.pointSizeF(), 9.75);
    // QFont keeps the family that was asked for, while QFontInfo gives the one actually used after
    // substitution. The Japanese glyphs have to be looked for in the latter.
    const QString shown = QFontInfo(font).family();
    QVERIFY2(QFontDatabase::writingSystems(shown).contains(QFontDatabase::Japanese),
             qPrintable(shown));

    auto* image1 = control<QLabel>(*m_form, "Image1");
    const QCursor hand = resources::pointingHandCursor();
    // QPixmap has no comparison by content, so the cursors are compared as images, with the hot
    // spot checked separately.
    QCOMPARE(image1->cursor().pixmap().toImage(), hand.pixmap().toImage());
    QCOMPARE(image1->cursor().hotSpot(), hand.hotSpot());
    QVERIFY(!image1->pixmap().isNull());
}

void Form1Test::controlsSitAtTheirPlaces_data() {
    QTest::addColumn<int>("row");
    // One row per table entry, named after its control: a control added to the table is tested
    // without a change here, and a failure names it. The row carries only the index, as a plain
    // int needs no metatype declaration.
    for (std::size_t row = 0; row < std::size(windows::kForm1Controls); ++row) {
        QTest::newRow(windows::kForm1Controls[row].name) << static_cast<int>(row);
    }
}

void Form1Test::controlsSitAtTheirPlaces() {
    QFETCH(int, row);
    control_table_check::verifyControl(*m_form, windows::kForm1Controls[row]);
}

void Form1Test::resizingMovesNoControl() {
    // The search is recursive, so widgets nested inside other controls are covered too. Each
    // geometry is relative to the widget's own parent.
    const QList<QWidget*> controls = m_form->findChildren<QWidget*>();
    QList<QRect> before;
    for (QWidget* control : controls) {
        before << control->geometry();
    }
    // One size larger and one smaller than the 498 by 371 the window opens with, so both growing
    // and shrinking are tried.
    for (const QSize size : {QSize(800, 600), QSize(300, 200)}) {
        m_form->resize(size);
        // Lets posted events, such as layout requests, be handled first; a control that moves only
        // then would otherwise go unnoticed.
        QCoreApplication::processEvents();
        for (qsizetype i = 0; i < controls.size(); ++i) {
            QCOMPARE(controls[i]->geometry(), before[i]);
        }
    }
}

void Form1Test::shape1IsADiscInTheTextColour_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("default scheme: black") << false;
    QTest::newRow("dark scheme: light on dark") << true;
}

void Form1Test::shape1IsADiscInTheTextColour() {
    QFETCH(bool, dark);
    if (dark) {
        // Starts from a copy of the window's palette and changes two roles. It is set on the
        // window alone, so Shape1 has to take the colour over from its parent.
        QPalette palette = m_form->palette();
        palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
        palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        m_form->setPalette(palette);
    }
    auto* shape1 = control<QWidget>(*m_form, "Shape1");
    QCOMPARE(shape1->focusPolicy(), Qt::NoFocus);
    const QImage image = shape1->grab().toImage();
    // Taken from the grabbed image's own size, not the widget's, so it is still the middle when
    // the screen scale makes the image larger.
    const QPoint centre(image.width() / 2, image.height() / 2);
    const QColor expected = dark ? QColor(0xee, 0xee, 0xee) : QColor(Qt::black);
    QCOMPARE(QColor(image.pixel(centre)), expected);
    QCOMPARE(shape1->palette().color(QPalette::WindowText), expected);
    // A circle leaves its bounding box's corners unpainted.
    QVERIFY(QColor(image.pixel(0, 0)) != expected);
}

void Form1Test::tabWalksTheTableOrder() {
    // A widget holds the keyboard focus only while its window is active, so the Tab chain could
    // not be followed without this.
    QVERIFY(window_activation::activate(m_form.get()));
    // Frames, the label, the shape and the picture take no focus: from the file-type box Tab
    // goes to the start value, from the check box to the extension.
    control_table_check::verifyTabChain(
        *m_form, {"Drive1", "Dir1", "File1", "Command1", "Command3", "Command4", "Combo1", "Combo2",
                  "Text1", "Text2", "Check1", "Text3"});
}

void Form1Test::typicalRequestNumbersTheSelectedFiles() {
    auto* file1 = control<browser::FileList>(*m_form, "File1");
    // Typing the type narrows the list at once: notes.txt is gone from it before anything is
    // selected.
    typeOver(control<QComboBox>(*m_form, "Combo1")->lineEdit(), QStringLiteral("jpg"));
    QCOMPARE(entries(*file1), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));

    QVERIFY(clickEntry(*file1, "a.jpg"));
    // Shift extends the selection from the entry clicked before, so a.jpg to c.jpg makes three,
    // b.jpg included.
    QVERIFY(clickEntry(*file1, "c.jpg", Qt::ShiftModifier));
    QCOMPARE(selectedCount(*file1), 3);
    typeOver(control<QLineEdit>(*m_form, "Text1"), QStringLiteral("pic"));
    typeOver(control<QComboBox>(*m_form, "Combo2")->lineEdit(), QStringLiteral("001"));
    typeOver(control<QLineEdit>(*m_form, "Text3"), QStringLiteral("jpg"));
    QTest::mouseClick(control<QCheckBox>(*m_form, "Check1"), Qt::LeftButton);
    QVERIFY(!control<QCheckBox>(*m_form, "Check1")->isChecked());

    // Has to exist before the click: the click opens a modal box and returns only once something
    // has closed it.
    MessageBoxAnswerer answerer;
    QTest::mouseClick(control<QPushButton>(*m_form, "Command1"), Qt::LeftButton);

    QCOMPARE(answerer.seen().size(), 1);
    const form1_test::SeenMessage& done = answerer.seen().front();
    QCOMPARE(done.text, QStringLiteral("ファイルの通し番号化が完了しました。"));
    QCOMPARE(done.title, QStringLiteral("作業完了"));
    QCOMPARE(done.icon, QMessageBox::NoIcon);
    QCOMPARE(done.buttons, 1);
    // The busy cursor must be gone by the time the message shows, and the next check makes sure
    // that none is left once the pass is over.
    QVERIFY(!done.busyCursorShown);
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // "pic" and "001" give pic001.jpg, and counting on keeps the three digits. The unselected
    // d.jpg and the hidden notes.txt keep their names on disk.
    QCOMPARE(m_folder->entries(), (std::set<std::string>{"d.jpg", "notes.txt", "pic001.jpg",
                                                         "pic002.jpg", "pic003.jpg"}));
    // The names alone would not show the order. The contents do: the numbers follow the list from
    // the top, a.jpg getting 001 and c.jpg 003.
    QCOMPARE(m_folder->read("pic001.jpg"), std::string("photo a"));
    QCOMPARE(m_folder->read("pic002.jpg"), std::string("photo b"));
    QCOMPARE(m_folder->read("pic003.jpg"), std::string("photo c"));
    // The list was read again with the type still applied, so notes.txt stays out, and the new
    // entries start unselected.
    QCOMPARE(entries(*file1), QStringList({"d.jpg", "pic001.jpg", "pic002.jpg", "pic003.jpg"}));
    QCOMPARE(selectedCount(*file1), 0);
}

// Each row lacks everything the next one lacks and one thing more, yet expects a single message.
// This fixes the order of the checks: the selection first, then the start value, then the
// extension.
void Form1Test::missingInputWarnsAndTouchesNothing_data() {
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("message");

    QTest::newRow("no file selected, nothing else either")
        << false << QString() << QString() << QStringLiteral("ファイルが選択されていません。");
    QTest::newRow("no start value, no extension")
        << true << QString() << QString() << QStringLiteral("開始する値が入力させていません。");
    QTest::newRow("no extension") << true << QStringLiteral("1") << QString()
                                  << QStringLiteral("拡張子が入力させていません。");
}

void Form1Test::missingInputWarnsAndTouchesNothing() {
    QFETCH(bool, select);
    QFETCH(QString, start);
    QFETCH(QString, extension);
    QFETCH(QString, message);

    auto* file1 = control<browser::FileList>(*m_form, "File1");
    if (select) {
        QVERIFY(clickEntry(*file1, "b.jpg"));
        // Ctrl adds an entry without dropping the first, which gives the two selected entries that
        // the last check counts.
        QVERIFY(clickEntry(*file1, "notes.txt", Qt::ControlModifier));
    }
    typeOver(control<QLineEdit>(*m_form, "Text1"), QStringLiteral("x"));
    // An empty start makes typeOver() delete the "1" the box opens with; without that the start
    // value would never be missing.
    typeOver(control<QComboBox>(*m_form, "Combo2")->lineEdit(), start);
    typeOver(control<QLineEdit>(*m_form, "Text3"), extension);
    QTest::mouseClick(control<QCheckBox>(*m_form, "Check1"), Qt::LeftButton);

    const std::set<std::string> namesBefore = m_folder->entries();
    MessageBoxAnswerer answerer;
    QTest::mouseClick(control<QPushButton>(*m_form, "Command1"), Qt::LeftButton);

    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().front().text, message);
    QCOMPARE(answerer.seen().front().title, kErrorTitle);
    QCOMPARE(answerer.seen().front().icon, QMessageBox::Warning);
    QCOMPARE(answerer.seen().front().buttons, 1);
    QCOMPARE(m_folder->entries(), namesBefore);
    QCOMPARE(m_folder->read("b.jpg"), std::string("photo b"));
    // Nothing was re-read: the selection the user made is still there.
    QCOMPARE(selectedCount(*file1), select ? 2 : 0);
}

// Each row lists fragments that must all occur in the box's details; the wording around them is
// left open.
void Form1Test::refusalSaysWhyAndTouchesNothing_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QStringList>("details");

    QTest::newRow("a new name taken by a link whose target is gone")
        << QString() << false
        << QStringList{"a.jpg → 1.jpg", "リンク先がない", "ファイルの一覧には出ません"};
    QTest::newRow("a line break pasted into the box before the number")
        << QStringLiteral("p\nq") << true << QStringList{"「番号の前」", "制御文字"};
    QTest::newRow("a dot before the number: every file hidden")
        << QStringLiteral(".") << false << QStringList{"「番号の前」", "隠しファイル"};
}

// The general failure message, its title and icon, with the cause in the box's details, and the
// folder as it was.
void Form1Test::refusalSaysWhyAndTouchesNothing() {
    QFETCH(QString, before);
    QFETCH(bool, paste);
    QFETCH(QStringList, details);

    // The link's target does not exist, so a test for existence that follows links would take
    // 1.jpg to be free. With nothing before the number, the start value "1" and the extension
    // "jpg", a.jpg would get exactly that name.
    m_folder->makeLink("1.jpg", "gone.jpg");
    auto* file1 = control<browser::FileList>(*m_form, "File1");
    QVERIFY(clickEntry(*file1, "a.jpg"));
    auto* text1 = control<QLineEdit>(*m_form, "Text1");
    if (paste) {
        // typeOver() would send the line break as a key press, so it is pasted. The comparison
        // after it makes sure the break really is in the box, as the row would otherwise test
        // something else.
        QApplication::clipboard()->setText(before);
        QTest::mouseClick(text1, Qt::LeftButton);
        QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text1->text(), before);
    } else {
        typeOver(text1, before);
    }
    typeOver(control<QLineEdit>(*m_form, "Text3"), QStringLiteral("jpg"));

    // Holds the files' contents as well as their names, so data that changed under an unchanged
    // name would show too.
    const testing_support::Contents contentsBefore = m_folder->contents();
    MessageBoxAnswerer answerer;
    QTest::mouseClick(control<QPushButton>(*m_form, "Command1"), Qt::LeftButton);

    QCOMPARE(answerer.seen().size(), 1);
    const form1_test::SeenMessage& seen = answerer.seen().front();
    QCOMPARE(seen.text,
             QStringLiteral("作業が失敗しました。入力内容及びデバイスの確認をしてください。"));
    QCOMPARE(seen.title, kErrorTitle);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    for (const QString& part : details) {
        QVERIFY2(seen.details.contains(part), qPrintable(seen.details));
    }
    QCOMPARE(m_folder->contents(), contentsBefore);
}

// The running number runs out after three files: those three have their new names, and the
// file list shows them before the failure message, not the names they had.
void Form1Test::overflowShowsTheNewNamesInTheList() {
    auto* file1 = control<browser::FileList>(*m_form, "File1");
    typeOver(control<QComboBox>(*m_form, "Combo1")->lineEdit(), QStringLiteral("jpg"));
    QVERIFY(clickEntry(*file1, "a.jpg"));
    QVERIFY(clickEntry(*file1, "d.jpg", Qt::ShiftModifier));
    // a.jpg, b.jpg and c.jpg take 32765, 32766 and 32767. d.jpg would need 32768, so the pass
    // stops there and d.jpg keeps its name.
    typeOver(control<QComboBox>(*m_form, "Combo2")->lineEdit(), QStringLiteral("32765"));
    typeOver(control<QLineEdit>(*m_form, "Text3"), QStringLiteral("jpg"));
    QTest::mouseClick(control<QCheckBox>(*m_form, "Check1"), Qt::LeftButton);

    QStringList listedAtTheMessage;
    // Runs while the box is still open, so it records the list as the user sees it behind the
    // message. The list of names is declared first because the answerer holds a reference to it.
    MessageBoxAnswerer answerer([&] { listedAtTheMessage = entries(*file1); });
    QTest::mouseClick(control<QPushButton>(*m_form, "Command1"), Qt::LeftButton);

    const QStringList renamed{"32765.jpg", "32766.jpg", "32767.jpg", "d.jpg"};
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().front().title, kErrorTitle);
    // The details name the first file that was not renamed, which tells the user where the pass
    // stopped.
    QVERIFY2(answerer.seen().front().details.contains(QStringLiteral("d.jpg から後")),
             qPrintable(answerer.seen().front().details));
    QCOMPARE(listedAtTheMessage, renamed);
    QCOMPARE(entries(*file1), renamed);
    QCOMPARE(m_folder->read("32767.jpg"), std::string("photo c"));
}

void Form1Test::startValueShowsItsBeginningWhenLeft_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("20000") << QStringLiteral("20000");
    QTest::newRow("-32768") << QStringLiteral("-32768");
    QTest::newRow("a long text") << QStringLiteral("0000000000000001");
}

// The box is narrower than these values: once the focus has gone it reads from their first
// character (the text scrolled to the cursor at its start), and Tab back still selects it all.
void Form1Test::startValueShowsItsBeginningWhenLeft() {
    QFETCH(QString, value);
    // Focus events come only to the active window.
    QVERIFY(window_activation::activate(m_form.get()));
    // In an editable combo box the inner line edit holds the text and the cursor, so it is the one
    // to type into and to ask.
    QLineEdit* box = control<QComboBox>(*m_form, "Combo2")->lineEdit();
    typeOver(box, value);
    // Typing leaves the cursor at the end. This makes the 0 expected after Tab a real change and
    // not where the cursor already was.
    QCOMPARE(box->cursorPosition(), value.size());
    // Checks that the value is too wide for the box, allowing four pixels for margins. Values
    // under six characters are excused: "20000" may fit, while "-32768" and the long text must
    // not.
    QVERIFY(box->fontMetrics().horizontalAdvance(value) > box->contentsRect().width() - 4 ||
            value.size() < 6);

    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(!box->hasFocus());
    QCOMPARE(box->text(), value);
    QCOMPARE(box->cursorPosition(), 0);

    // Sent to whichever widget Tab moved the focus to, as Backtab has to start from there to come
    // back to this box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(box->hasFocus());
    QCOMPARE(box->selectedText(), value);
}

// The class is defined in this .cpp file, so the moc output is included after it; without that
// include its meta-object would be missing when linking.
ZURARIO_WINDOW_TEST_MAIN(Form1Test)
#include "form1_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The help window and the About box: their layout, their pictures, and how they open and close.

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "resources/pointing_hand.h"
#include "resources/resource_paths.h"
#include "tests/windows/control_table_check.h"
#include "tests/windows/form1_test_support.h"
#include "tests/windows/window_activation.h"
#include "tests/windows/window_test_main.h"
#include "windows/desktop/japanese_font.h"
#include "windows/form2.h"
#include "windows/form2_layout.h"
#include "windows/form4.h"
#include "windows/form4_layout.h"

using form1_test::control;

namespace {

/// Every child control lies wholly inside the window's client area.
void verifyControlsInside(QWidget& window) {
    // Only direct children are tested: geometry() is given in the parent's coordinates, so a
    // deeper descendant could not be compared with the window's rectangle. A failed QVERIFY2
    // returns from this helper alone; the calling test goes on, although it is already marked as
    // failed.
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(window.rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
}

/// What a label shows fits its control: no glyph is cut off.
void verifyTextFits(QLabel& label) {
    // The text is measured as a single line, where a line break would count as a space.
    // form4Layout() therefore rejects texts with a newline before it calls this.
    const QSize needed = QFontMetrics(label.font()).size(Qt::TextSingleLine, label.text());
    QVERIFY2(needed.width() <= label.width() && needed.height() <= label.height(),
             qPrintable(QStringLiteral("%1 needs %2 x %3")
                            .arg(label.objectName())
                            .arg(needed.width())
                            .arg(needed.height())));
}

}  // namespace

// Qt Test runs the private slots in turn; one with a _data partner runs once for each row of that
// table and reads its columns by name through QFETCH. The class has no fields, and each test
// builds the window or picture it needs, so the tests don't depend on each other's order.
class HelpAboutTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, so that the substitutes are in place before a window is built or
    // a caption measured.
    void initTestCase() { windows::installJapaneseFontSubstitutes(); }

    void pictures_data();
    void pictures();
    void pointingHandClicksWithItsFingertip();
    void form2Layout();
    void form4Layout_data();
    void form4Layout();
    void form4Window();
    void okClosesAboutBox_data();
    void okClosesAboutBox();
};

// Sizes are in pixels, and each 2x row must have exactly twice the width and height of its plain
// one: 504 x 391 becomes 1008 x 782, and 213 x 481 becomes 426 x 962. The last column says whether
// the file must decode to a palette image.
void HelpAboutTest::pictures_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("indexed");
    QTest::newRow("program icon") << resources::kProgramIcon << QSize(32, 32) << false;
    QTest::newRow("smiley") << resources::kSmiley << QSize(32, 32) << false;
    QTest::newRow("pointing hand") << resources::kPointingHand << QSize(32, 32) << false;
    QTest::newRow("help icon") << resources::kHelpIcon << QSize(32, 32) << false;
    // The same icons drawn larger, for denser screens and for the windows' icons.
    QTest::newRow("program icon 2x") << resources::kProgramIcon2x << QSize(64, 64) << false;
    QTest::newRow("program icon 128") << resources::kProgramIcon128 << QSize(128, 128) << false;
    QTest::newRow("program icon 256") << resources::kProgramIcon256 << QSize(256, 256) << false;
    QTest::newRow("smiley 2x") << resources::kSmiley2x << QSize(64, 64) << false;
    QTest::newRow("pointing hand 2x") << resources::kPointingHand2x << QSize(64, 64) << false;
    QTest::newRow("help icon 2x") << resources::kHelpIcon2x << QSize(64, 64) << false;
    QTest::newRow("help icon 128") << resources::kHelpIcon128 << QSize(128, 128) << false;
    QTest::newRow("help icon 256") << resources::kHelpIcon256 << QSize(256, 256) << false;
    QTest::newRow("help window picture")
        << resources::kHelpWindowPicture << QSize(504, 391) << true;
    QTest::newRow("help steps picture") << resources::kHelpStepsPicture << QSize(213, 481) << true;
    QTest::newRow("help window picture 2x")
        << resources::kHelpWindowPicture2x << QSize(1008, 782) << true;
    QTest::newRow("help steps picture 2x")
        << resources::kHelpStepsPicture2x << QSize(426, 962) << true;
}

void HelpAboutTest::pictures() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, indexed);
    const QImage image(path);
    // QImage reports a missing or undecodable file only by being null, so this comes first and
    // names the path; otherwise the failure would show up as a wrong size.
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    // Rows with false leave the pixel format open; only the help pictures are held to 8 bits a
    // pixel.
    if (indexed) {
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QVERIFY(image.colorCount() <= 256);
    }
}

void HelpAboutTest::pointingHandClicksWithItsFingertip() {
    const QCursor hand = resources::pointingHandCursor();
    QCOMPARE(hand.hotSpot(), resources::kPointingHandHotSpot);
    // A fixed format with an alpha channel lets the pixels be read alike, whatever format the
    // platform keeps its pixmaps in.
    const QImage image = hand.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    // The hot spot is drawn, and nothing of the hand lies above it: it is the tip of the finger.
    const QPoint tip = resources::kPointingHandHotSpot;
    QCOMPARE(qAlpha(image.pixel(tip)), 255);
    // Scans the full width of the rows from 0 to tip.y() - 1. The tip's own row is left out, so
    // the hand may extend to either side of it.
    for (int y = 0; y < tip.y(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QCOMPARE(qAlpha(image.pixel(x, y)), 0);
        }
    }
}

// The window lives on the stack although it deletes itself on closing, so this test must never
// close it; leaving the scope destroys it.
void HelpAboutTest::form2Layout() {
    windows::Form2 form2;
    QVERIFY(form2.isWindow());
    QCOMPARE(form2.windowType(), Qt::Window);
    QVERIFY(form2.testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(form2.windowTitle(), QStringLiteral("簡易ヘルプ"));
    QVERIFY(!form2.windowIcon().isNull());
    // Works out to (30, 59). It is read before show(), since a window manager may put a shown
    // window elsewhere.
    QCOMPARE(form2.pos(), QPoint(450 / 15, 885 / 15));
    QVERIFY(form2.autoFillBackground());
    QCOMPARE(form2.palette().color(QPalette::Window), QColor(Qt::white));
    // Sizable: nothing fixes its size.
    QVERIFY(form2.minimumSize() != form2.maximumSize());

    form2.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form2));
    for (const windows::ControlRow& entry : windows::kForm2Controls) {
        control_table_check::verifyControl(form2, entry);
    }
    auto* image1 = control<QLabel>(form2, "Image1");
    auto* image2 = control<QLabel>(form2, "Image2");
    // Each picture fills its control exactly: nothing scaled, nothing cut.
    QCOMPARE(image1->pixmap().deviceIndependentSize().toSize(), image1->size());
    // Device-independent size takes the pixel ratio into account: a picture of 426 x 962 pixels at
    // ratio 2 counts as 213 x 481.
    QCOMPARE(image2->pixmap().deviceIndependentSize().toSize(), image2->size());
    // The search is recursive, so the two pictures must be the only widgets at any depth.
    QCOMPARE(form2.findChildren<QWidget*>().size(), 2);
    verifyControlsInside(form2);
}

// Each control gets its own row, named after it, so a failure names the control. The column
// carries the index into the table, an int being a type that Qt Test can store as it is.
void HelpAboutTest::form4Layout_data() {
    QTest::addColumn<int>("row");
    for (std::size_t row = 0; row < std::size(windows::kForm4Controls); ++row) {
        QTest::newRow(windows::kForm4Controls[row].name) << static_cast<int>(row);
    }
}

void HelpAboutTest::form4Layout() {
    QFETCH(int, row);
    const windows::ControlRow& entry = windows::kForm4Controls[row];
    windows::Form4 form4;
    form4.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form4));
    // A widget has keyboard focus only while its window is active, so the hasFocus() check below
    // depends on this.
    QVERIFY(window_activation::activate(&form4));
    control_table_check::verifyControl(form4, entry, form4.clientOrigin());
    QWidget* widget = control(form4, entry.name);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A label with a picture has no caption to measure, and the table check above is all it
        // needs.
        if (!label->pixmap().isNull()) {
            return;
        }
        // The notice is ours to choose, but like every caption it must say something on one
        // line that fits.
        QVERIFY(!label->text().trimmed().isEmpty());
        QVERIFY(!label->text().contains(QLatin1Char('\n')));
        verifyTextFits(*label);
    } else {
        // Whatever is not a label must be a push button. Its caption has to stay more than 8
        // pixels narrower than the button: one 80 wide takes at most 71.
        auto* button = qobject_cast<QPushButton*>(widget);
        QVERIFY(button != nullptr);
        QVERIFY(QFontMetrics(button->font()).horizontalAdvance(button->text()) <
                button->width() - 8);
        // Only one widget can have the focus at a time, so this holds only while the table has a
        // single button.
        QVERIFY(button->hasFocus());
    }
}

void HelpAboutTest::form4Window() {
    windows::Form4 form4;
    QCOMPARE(form4.windowTitle(), QStringLiteral("バージョン情報"));
    QVERIFY(form4.isWindow());
    QCOMPARE(form4.windowType(), Qt::Tool);
    const Qt::WindowFlags flags = form4.windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // The close box is the frame's, or on Wayland the caption's the box draws itself.
    QVERIFY((flags & Qt::WindowCloseButtonHint) || (flags & Qt::FramelessWindowHint));
    QVERIFY(form4.testAttribute(Qt::WA_DeleteOnClose));
    // Qt clears this attribute by itself for a parentless Qt::Tool window, so the box has to set
    // it again.
    QVERIFY(form4.testAttribute(Qt::WA_QuitOnClose));
    // Equal limits fix the size, the opposite of what form2Layout() asks.
    QCOMPARE(form4.minimumSize(), form4.maximumSize());
    // Works out to (76, 101), again read without showing the window.
    QCOMPARE(form4.pos(), QPoint(1140 / 15, 1515 / 15));
    QVERIFY(!form4.windowIcon().isNull());

    auto* label1 = control<QLabel>(form4, "Label1");
    QCOMPARE(label1->font().family(), windows::labelFontFace());
    QCOMPARE(label1->font().pointSizeF(), 12.0);
    QVERIFY(label1->font().bold());

    auto* image1 = control<QLabel>(form4, "Image1");
    // Images of different formats compare as unequal, so both sides are brought to the same one
    // first.
    QCOMPARE(image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(resources::kProgramIcon).convertToFormat(QImage::Format_ARGB32));
    verifyControlsInside(form4);
}

// Key 0 stands for a mouse click on Command1; other values are sent as key presses.
void HelpAboutTest::okClosesAboutBox_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("click") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void HelpAboutTest::okClosesAboutBox() {
    QFETCH(int, key);
    // On the heap, because closing deletes it. The QPointer turns null at that moment, which the
    // wait at the end looks for while it keeps the event loop turning.
    QPointer<windows::Form4> form4 = new windows::Form4;
    form4->show();
    QVERIFY(QTest::qWaitForWindowExposed(form4));
    QVERIFY(window_activation::activate(form4));
    if (key == 0) {
        QTest::mouseClick(control<QPushButton>(*form4, "Command1"), Qt::LeftButton);
    } else {
        // The key goes to the window itself, not to Command1.
        QTest::keyClick(form4, static_cast<Qt::Key>(key));
    }
    // Closed and deleted: the next showing starts afresh.
    QTRY_VERIFY(form4.isNull());
}

ZURARIO_WINDOW_TEST_MAIN(HelpAboutTest)
#include "help_about_test.moc"

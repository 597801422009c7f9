// SPDX-License-Identifier: GPL-3.0-or-later
// The icons, the smiley and the pointing hand on screens of every density: the hand-drawn
// 32 x 32 pixels on an ordinary screen, the larger drawings on a denser one, and the windows'
// icons with every size. CTest runs it at scale 1 and 2, and on two screens of different density.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>

#include "resources/pointing_hand.h"
#include "resources/resource_paths.h"
#include "resources/scaled_icons.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/form1_fixture.h"
#include "windows/controls/twips.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form4.h"

// Compares the pictures the program hands out with reference drawings loaded from resource paths,
// pixel by pixel. Both sides pass through argb, which brings them to one format and ratio, so the
// ratio itself is checked separately. The first four tests work without showing a window: on
// window icons, on pairs of drawings, on IconDrawings at chosen ratios and on the cursor. The last
// two show windows and expect labels and cursors to match the screen's ratio; the very last is
// skipped unless screens with two particular names exist. The metatype lets IconDrawings be a
// column of test data.
Q_DECLARE_METATYPE(resources::IconDrawings)

namespace {

/// The pixels alone: the ratio a picture carries is compared apart.
QImage argb(const QPixmap& pixmap) {
    // QCOMPARE counts images of different formats as different even when they look the same, so
    // both overloads convert to the same one.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    return image;
}

QImage argb(const QString& path) {
    // A path that cannot be loaded gives a null image, which stays null through the conversion;
    // the size checks in largerDrawingsAreTheSamePictures fail on it.
    QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    return image;
}

/// The share of the 32 x 32 grid on which `small`, moved by `shift` pixels, and `large`, reduced
/// to the grid by averaging, disagree about whether the picture covers the pixel.
double coverageMismatch(const QImage& small, const QImage& large, QPoint shift) {
    // Pixels of `large` along one side of a grid cell: 64 / 32 = 2, 256 / 32 = 8. `large` must be
    // square and a whole multiple of `small`, which the caller checks first; otherwise the
    // division drops the remainder and the cells no longer line up.
    const int k = large.width() / small.width();
    const QRect inside = small.rect();
    int differing = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            int alpha = 0;
            for (int dy = 0; dy < k; ++dy) {
                for (int dx = 0; dx < k; ++dx) {
                    alpha += qAlpha(large.pixel(x * k + dx, y * k + dy));
                }
            }
            // Moving the picture by `shift` means looking back by it: with a shift of (1, 0), cell
            // (0, 5) reads (-1, 5). That lies outside and counts as not covered, and the test of
            // `inside` must come first to keep pixel() within the image.
            const QPoint from = QPoint(x, y) - shift;
            // The average alpha is at least 128, written without a division: for k = 2 the four
            // alphas must add up to 512 of a possible 1020.
            const bool coveredLarge = alpha >= 128 * k * k;
            const bool coveredSmall = inside.contains(from) && qAlpha(small.pixel(from)) >= 128;
            differing += coveredLarge != coveredSmall ? 1 : 0;
        }
    }
    return static_cast<double>(differing) / (small.width() * small.height());
}

// Returns nullptr when no screen has the name, which the caller takes as the sign to skip.
QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return nullptr;
}

}  // namespace

// QTest runs the slots in the order declared, each once per row of its _data partner. The class
// has no fields: each test builds its own folder and windows, so none depends on another having
// run.
class ScreenPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void windowIconsCarryTheirTwoScreenSizes_data();
    void windowIconsCarryTheirTwoScreenSizes();
    void largerDrawingsAreTheSamePictures_data();
    void largerDrawingsAreTheSamePictures();
    void pictureForEachDensity_data();
    void pictureForEachDensity();
    void pointingHandClicksWithItsFingertip_data();
    void pointingHandClicksWithItsFingertip();
    void windowsShowPicturesForTheirScreen();
    void picturesFollowTheWindowToAnotherScreen();
};

void ScreenPicturesTest::windowIconsCarryTheirTwoScreenSizes_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("icon32");
    QTest::addColumn<QString>("icon64");
    QTest::newRow("Form1") << "Form1" << resources::kProgramIcon << resources::kProgramIcon2x;
    QTest::newRow("Form2") << "Form2" << resources::kHelpIcon << resources::kHelpIcon2x;
    QTest::newRow("Form4") << "Form4" << resources::kProgramIcon << resources::kProgramIcon2x;
}

void ScreenPicturesTest::windowIconsCarryTheirTwoScreenSizes() {
    QFETCH(QString, window);
    QFETCH(QString, icon32);
    QFETCH(QString, icon64);
    // Declared before `form` so that it is destroyed after it: Form1 is opened on this folder.
    const testing_support::TempFolder folder;
    std::unique_ptr<QWidget> form;
    if (window == QLatin1String("Form1")) {
        form = std::make_unique<windows::Form1>(folder.path());
    } else if (window == QLatin1String("Form2")) {
        form = std::make_unique<windows::Form2>();
    } else {
        form = std::make_unique<windows::Form4>();
    }
    const QIcon icon = form->windowIcon();
    // The title bar's drawing and its double for a dense screen; the larger drawings are the
    // installed theme's, not every window's.
    const QList<QSize> expected = {{32, 32}, {64, 64}};
    // The comparison minds order and count: 32 must come before 64, and a third size in the icon
    // fails the test.
    QCOMPARE(icon.availableSizes(), expected);
    // Each size is a drawing of its own, handed over as drawn, not another one scaled.
    QCOMPARE(argb(icon.pixmap(QSize(32, 32), 1.0)), argb(icon32));
    // The ratio of 1.0 is given so that the size means real pixels. Without it the application's
    // own ratio would apply, and the run at scale 2 would ask for twice as many.
    QCOMPARE(argb(icon.pixmap(QSize(64, 64), 1.0)), argb(icon64));
}

void ScreenPicturesTest::largerDrawingsAreTheSamePictures_data() {
    QTest::addColumn<QString>("small");
    QTest::addColumn<QString>("large");
    QTest::newRow("elephant") << resources::kProgramIcon << resources::kProgramIcon2x;
    QTest::newRow("elephant 256") << resources::kProgramIcon << resources::kProgramIcon256;
    QTest::newRow("smiley") << resources::kSmiley << resources::kSmiley2x;
    QTest::newRow("pointing hand") << resources::kPointingHand << resources::kPointingHand2x;
    QTest::newRow("red book") << resources::kHelpIcon << resources::kHelpIcon2x;
    QTest::newRow("red book 256") << resources::kHelpIcon << resources::kHelpIcon256;
}

void ScreenPicturesTest::largerDrawingsAreTheSamePictures() {
    QFETCH(QString, small);
    QFETCH(QString, large);
    const QImage drawn = argb(small);
    const QImage larger = argb(large);
    // These three checks are what coverageMismatch relies on: a grid of 32 x 32, a whole number of
    // pixels to each cell, and a square drawing.
    QCOMPARE(drawn.size(), QSize(32, 32));
    QCOMPARE(larger.width() % 32, 0);
    QCOMPARE(larger.height(), larger.width());
    // The same figure on the same pixels of the grid: the smooth edges differ a little, and
    // the hand-drawn icon moved by a pixel any way matches the drawing worse.
    const double mismatch = coverageMismatch(drawn, larger, {});
    // Of the 1024 cells at most 71 may differ: 71 / 1024 is 0.069, 72 / 1024 is 0.0703.
    QVERIFY2(mismatch < 0.07, qPrintable(QString::number(mismatch)));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // The eight neighbouring positions are tried. The unmoved one is left out, since its
            // mismatch cannot be greater than itself.
            if (dx != 0 || dy != 0) {
                QVERIFY2(coverageMismatch(drawn, larger, {dx, dy}) > mismatch,
                         qPrintable(QStringLiteral("moved by %1, %2").arg(dx).arg(dy)));
            }
        }
    }
}

void ScreenPicturesTest::pictureForEachDensity_data() {
    QTest::addColumn<resources::IconDrawings>("icon");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("exactly");
    QTest::addColumn<int>("pixels");
    // Left empty, it marks the ratios for which no file is expected to match exactly; those rows
    // check only the sizes.
    const QString scaled;
    QTest::newRow("smiley 1") << resources::smileyIcon() << 1.0 << resources::kSmiley << 32;
    // Below 1 the picture is not reduced: it keeps 32 pixels rather than 16, and to measure 32
    // logical pixels it must then carry a ratio of 1, not 0.5.
    QTest::newRow("smiley below 1") << resources::smileyIcon() << 0.5 << resources::kSmiley << 32;
    QTest::newRow("smiley 2") << resources::smileyIcon() << 2.0 << resources::kSmiley2x << 64;
    QTest::newRow("smiley 1.5") << resources::smileyIcon() << 1.5 << scaled << 48;
    QTest::newRow("smiley 3") << resources::smileyIcon() << 3.0 << scaled << 96;
    QTest::newRow("elephant 1") << resources::programIcon() << 1.0 << resources::kProgramIcon << 32;
    QTest::newRow("elephant 2") << resources::programIcon() << 2.0 << resources::kProgramIcon2x
                                << 64;
    QTest::newRow("elephant 4") << resources::programIcon() << 4.0 << resources::kProgramIcon128
                                << 128;
    QTest::newRow("elephant 3") << resources::programIcon() << 3.0 << scaled << 96;
}

void ScreenPicturesTest::pictureForEachDensity() {
    QFETCH(resources::IconDrawings, icon);
    QFETCH(qreal, ratio);
    QFETCH(QString, exactly);
    QFETCH(int, pixels);
    const QPixmap picture = icon.picture(ratio);
    // The pixel count and the carried ratio must agree: at 1.5 the picture has 48 pixels, and 48 /
    // 1.5 gives the 32 checked next.
    QCOMPARE(picture.size(), QSize(pixels, pixels));
    // Whatever its pixels, it takes the icon's 32 x 32 logical pixels on the screen.
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(32, 32));
    if (!exactly.isEmpty()) {
        QCOMPARE(argb(picture), argb(exactly));
    }
}

void ScreenPicturesTest::pointingHandClicksWithItsFingertip_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
    QTest::newRow("1.5") << 1.5;
}

void ScreenPicturesTest::pointingHandClicksWithItsFingertip() {
    QFETCH(qreal, ratio);
    const QCursor hand = resources::pointingHandCursor(ratio);
    const QImage image = argb(hand.pixmap());
    QCOMPARE(image.size(), QSize(qRound(32 * ratio), qRound(32 * ratio)));
    const QPoint tip = resources::hotSpotInDevicePixels(hand);
    // The logical hot spot is scaled and rounded to a whole pixel: a coordinate of 5 at ratio 1.5
    // would become 7.5 and then 8.
    QCOMPARE(tip, (QPointF(resources::kPointingHandHotSpot) * ratio).toPoint());
    // The hot spot's pixels are drawn, and the topmost drawn pixels are those of the fingertip.
    const int block = qCeil(ratio);
    // One logical pixel spans `block` device pixels, rounded up: 1, 2 and 2 for the ratios 1, 2
    // and 1.5. One covered pixel in that square is enough, as the edges of a scaled drawing may be
    // faint.
    bool drawn = false;
    for (int y = tip.y(); y < tip.y() + block; ++y) {
        for (int x = tip.x(); x < tip.x() + block; ++x) {
            drawn = drawn || qAlpha(image.pixel(x, y)) >= 128;
        }
    }
    QVERIFY(drawn);
    for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, 0)) >= 128) {
            // The tolerance grows with the density: 2 pixels to either side at ratio 1, 4 at
            // ratios 1.5 and 2.
            QVERIFY2(qAbs(x - tip.x()) <= 2 * block, qPrintable(QString::number(x)));
        }
    }
}

void ScreenPicturesTest::windowsShowPicturesForTheirScreen() {
    const testing_support::TempFolder folder;
    form1_test::OpenForm1 window(folder.path());
    windows::Form1& form1 = window.form;
    windows::Form4 form4;
    QVERIFY(window.show());
    QVERIFY(form1_test::show(form4));
    const qreal ratio = form1.devicePixelRatioF();
    // The application's ratio is the highest among its screens, so this holds only while the
    // window is on the densest one.
    QCOMPARE(ratio, qApp->devicePixelRatio());

    auto* smiley = form1.findChild<QLabel*>(QStringLiteral("Image1"));
    auto* elephant = form4.findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(smiley != nullptr && elephant != nullptr);
    for (QLabel* label : {smiley, elephant}) {
        QCOMPARE(label->size(), QSize(32, 32));
        QCOMPARE(label->pixmap().devicePixelRatio(), ratio);
        // The label keeps its 32 x 32 logical size while the pixmap grows with the screen: 64 x 64
        // at ratio 2.
        QCOMPARE(label->pixmap().size(), QSize(32, 32) * ratio);
    }
    // Fits the ratios 1 and 2 only. At 1.5 the smiley has 48 pixels, as pictureForEachDensity
    // expects, and would equal neither file.
    const QString smileyFile = ratio > 1 ? resources::kSmiley2x : resources::kSmiley;
    const QString elephantFile = ratio > 1 ? resources::kProgramIcon2x : resources::kProgramIcon;
    QCOMPARE(argb(smiley->pixmap()), argb(smileyFile));
    QCOMPARE(argb(elephant->pixmap()), argb(elephantFile));

    const QCursor hand = smiley->cursor();
    QCOMPARE(hand.pixmap().devicePixelRatio(), ratio);
    QCOMPARE(argb(hand.pixmap()), argb(resources::pointingHandCursor(ratio).pixmap()));
    QCOMPARE(hand.hotSpot(), resources::pointingHandCursor(ratio).hotSpot());
}

void ScreenPicturesTest::picturesFollowTheWindowToAnotherScreen() {
    QScreen* ordinary = screenNamed(QStringLiteral("ordinary"));
    QScreen* dense = screenNamed(QStringLiteral("dense"));
    if (ordinary == nullptr || dense == nullptr) {
        // Not a case lost: CTest runs this one again on its own, with the two screens.
        QSKIP("needs the two screens of screens.json (QT_QPA_PLATFORM=offscreen:configfile=...)");
    }
    const testing_support::TempFolder folder;
    form1_test::OpenForm1 window(folder.path());
    QVERIFY(window.show());
    windows::Form1& form1 = window.form;
    auto* smiley = form1.findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(smiley != nullptr);

    // Wherever the window opens, the second and third rounds are real moves, one down in density
    // and one up.
    for (QScreen* screen : {dense, ordinary, dense}) {
        // windowHandle() is null until the native window has been created, so the window must be
        // shown before this loop.
        form1.windowHandle()->setScreen(screen);
        const qreal ratio = screen->devicePixelRatio();
        // The new picture may arrive only after events are handled, so this line waits for it. The
        // checks below do not wait: the cursor must have changed by the time the label's picture
        // has.
        QTRY_COMPARE(smiley->pixmap().devicePixelRatio(), ratio);
        QCOMPARE(argb(smiley->pixmap()),
                 argb(ratio > 1 ? resources::kSmiley2x : resources::kSmiley));
        QCOMPARE(smiley->cursor().pixmap().devicePixelRatio(), ratio);
    }
}

ZURARIO_QTEST_MAIN(ScreenPicturesTest)
#include "screen_pictures_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "browser/folder_icons.h"
#include "tests/support/qt_test_main.h"

using browser::FolderLook;

Q_DECLARE_METATYPE(browser::FolderLook)

namespace {

QImage plain(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool opaque(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y)) == 255;
}

}  // namespace

/// The folder list's drawn folders: two looks, each sharp at 1x and at 2x.
class FolderIconsTest : public QObject {
    Q_OBJECT

private slots:
    void openAndClosedFoldersLookDifferent() {
        for (const int scale : {1, 2}) {
            QVERIFY(plain(browser::drawFolder(FolderLook::Open, scale)) !=
                    plain(browser::drawFolder(FolderLook::Closed, scale)));
        }
    }

    void iconHoldsAPictureDrawnForEachScale_data() {
        QTest::addColumn<FolderLook>("look");
        QTest::newRow("open") << FolderLook::Open;
        QTest::newRow("closed") << FolderLook::Closed;
    }

    void iconHoldsAPictureDrawnForEachScale() {
        QFETCH(FolderLook, look);
        const QIcon icon = browser::folderIcon(look);
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        for (const int scale : {1, 2}) {
            const QPixmap pixmap = icon.pixmap(QSize(16, 16), qreal(scale));
            QCOMPARE(pixmap.size(), QSize(16, 16) * scale);
            QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(16, 16));
            // The picture drawn for that scale, not the other one stretched.
            QCOMPARE(plain(pixmap.toImage()), plain(browser::drawFolder(look, scale)));
        }
    }

    void edgesAreSharpAtEveryScale_data() { iconHoldsAPictureDrawnForEachScale_data(); }

    void edgesAreSharpAtEveryScale() {
        QFETCH(FolderLook, look);
        for (const int scale : {1, 2}) {
            const QImage image = plain(browser::drawFolder(look, scale));
            QCOMPARE(image.devicePixelRatio(), qreal(scale));
            // Down the middle column the folder runs from its top edge (logical row 3) to its
            // bottom edge (row 13), each a whole logical pixel thick, with nothing half
            // covered above or below.
            const int middle = image.width() / 2;
            const int bottom = 14 * scale;
            for (int y = 0; y < image.height(); ++y) {
                const int alpha = qAlpha(image.pixel(middle, y));
                QVERIFY2(alpha == 0 || alpha == 255, qPrintable(QString::number(y)));
                QCOMPARE(opaque(image, middle, y), y >= 3 * scale && y < bottom);
            }
            QCOMPARE(image.pixel(middle, bottom - 1), image.pixel(middle, bottom - scale));
        }
    }
};

ZURARIO_QTEST_MAIN(FolderIconsTest)
#include "folder_icons_test.moc"

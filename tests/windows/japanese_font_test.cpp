// SPDX-License-Identifier: GPL-3.0-or-later
// The labels' font: which installed face stands for the family the labels ask for, and that the
// windows' captions are drawn in it, every character its own glyph.

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTest>
#include <algorithm>

#include "tests/support/must_run_qt.h"
#include "tests/support/qt_test_main.h"
#include "windows/desktop/japanese_font.h"

// Checks which installed face is picked, the font built from it, and what Qt shows when a font
// simply names the family. Font substitutes belong to the whole process, so initTestCase()
// installs them once, before any test reads them. The outcome depends on the machine's fonts, and
// two tests skip when the face they need is absent.
class JapaneseFontTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { windows::installJapaneseFontSubstitutes(); }

    void faceIsTheFamilyOrItsFirstInstalledSubstitute() {
        // Family names match whatever their case (Qt keeps substitutes in lower case).
        const QStringList installed = QFontDatabase::families();
        const auto isInstalled = [&](const QString& family) {
            return installed.contains(family, Qt::CaseInsensitive);
        };
        // In order of preference: the family itself, then its substitutes in the order Qt holds
        // them. With the family missing and only the second substitute installed, that second
        // substitute is expected.
        const QStringList candidates =
            QStringList{windows::kLabelFontFamily} + QFont::substitutes(windows::kLabelFontFamily);
        // With no substitutes registered the list would hold the family alone, and the search
        // below would prove little.
        QVERIFY(candidates.size() > 1);
        const auto first = std::find_if(candidates.begin(), candidates.end(), isInstalled);
        if (first == candidates.end()) {
            ZURARIO_QSKIP(
                "no Japanese gothic installed (the set-up installs fonts-ipafont-gothic)");
        }
        QVERIFY2(windows::labelFontFace().compare(*first, Qt::CaseInsensitive) == 0,
                 qPrintable(windows::labelFontFace() + " instead of " + *first));
        // Pins the order itself: without the family, IPAPGothic must win over other installed
        // substitutes. QCOMPARE minds the case, so the name must also come back spelled this way.
        if (!isInstalled(windows::kLabelFontFamily) && isInstalled("IPAPGothic")) {
            QCOMPARE(windows::labelFontFace(), QStringLiteral("IPAPGothic"));
        }
    }

    void labelFontCarriesSizeAndWeight_data() {
        QTest::addColumn<qreal>("pointSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("controls") << 9.0 << false;
        // A fractional size shows that the point size is not rounded to a whole number on the way.
        QTest::newRow("file type label") << 9.75 << false;
        QTest::newRow("About title") << 12.0 << true;
    }

    void labelFontCarriesSizeAndWeight() {
        QFETCH(qreal, pointSize);
        QFETCH(bool, bold);
        const QFont font = windows::labelFont(pointSize, bold);
        QCOMPARE(font.family(), windows::labelFontFace());
        QCOMPARE(font.pointSizeF(), pointSize);
        QCOMPARE(font.bold(), bold);
    }

    void captionsAreDrawnInTheFaceItself_data() {
        QTest::addColumn<QString>("caption");
        for (const char* caption :
             {"ファイルの選択", "作成するファイルネーム", "古いファイルを残す", "実行", "簡易 Help",
              "終了(閉じる)", "ファイルの種類", "ズラリオ", "ファイルに通し番号を付けます",
              "作業が失敗しました。入力内容及びデバイスの確認をしてください。"}) {
            // The caption doubles as the row's name, so a failure shows which text was not
            // covered.
            QTest::newRow(caption) << QString::fromUtf8(caption);
        }
    }

    void captionsAreDrawnInTheFaceItself() {
        QFETCH(QString, caption);
        const QFont font = windows::labelFont(9);
        // QFontInfo tells the font really used, while QFont tells the one asked for; when they
        // differ, the face is not there to be tested.
        if (QFontInfo(font).family() != windows::labelFontFace()) {
            ZURARIO_QSKIP(
                "no Japanese gothic installed (the set-up installs fonts-ipafont-gothic)");
        }
        // The face found has every character: none is left to a fallback font or to a box.
        const QRawFont face = QRawFont::fromFont(font);
        // Goes by UTF-16 unit, which is enough while each caption character fits in one QChar; a
        // surrogate pair would have to be checked as one code point.
        for (const QChar c : caption) {
            QVERIFY2(face.supportsCharacter(c), qPrintable(QString(c)));
        }
    }

    void otherFontsNamingTheFamilyGetAJapaneseFace() {
        // Names the family directly without labelFont(), so Qt's own substitution has to find the
        // face. There is no skip here: a Japanese face must be installed.
        const QString shown = QFontInfo(QFont(windows::kLabelFontFamily)).family();
        QVERIFY2(QFontDatabase::writingSystems(shown).contains(QFontDatabase::Japanese),
                 qPrintable(shown));
    }
};

ZURARIO_QTEST_MAIN(JapaneseFontTest)
#include "japanese_font_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Numbering a folder of numbered photos again through the main window, as a user does after
// deleting some of them: the pass finishes, and the file list shows the new names.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "browser/file_list.h"
#include "engine/rename_plan.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/form1_fixture.h"
#include "tests/windows/form1_test_support.h"
#include "windows/desktop/japanese_font.h"
#include "windows/form1.h"

using form1_test::entries;
using form1_test::MessageBoxAnswerer;
using form1_test::selectedCount;
using form1_test::typeOver;
using testing_support::TempFolder;

namespace {

// `prefix` + first … first + count − 1 with three digits + ".jpg", leaving out `gaps`.
QStringList photos(const QString& prefix, int first, int count, const QList<int>& gaps = {}) {
    QStringList names;
    for (int number = first; number < first + count; ++number) {
        if (!gaps.contains(number)) {
            names << prefix + QStringLiteral("%1.jpg").arg(number, 3, 10, QLatin1Char('0'));
        }
    }
    return names;
}

}  // namespace

class RenumberWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { windows::installJapaneseFontSubstitutes(); }
    void numberedPhotosAreNumberedAgainInPlace_data();
    void numberedPhotosAreNumberedAgainInPlace();
    void aPhotoLeftUnderItsTemporaryNameIsListed();
};

void RenumberWindowTest::numberedPhotosAreNumberedAgainInPlace_data() {
    QTest::addColumn<QStringList>("photos");  // as the file list shows them
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("renamed");  // what each photo is called now, in turn
    QTest::addColumn<QStringList>("shown");    // what the file list shows then

    QTest::newRow("forty less three, from 001 again")
        << photos("京都", 1, 40, {5, 17, 33}) << QStringLiteral("京都") << QStringLiteral("001")
        << photos("京都", 1, 37) << photos("京都", 1, 37);
    QTest::newRow("every name up by one, from 001 instead of 000")
        << photos("京都", 0, 40) << QStringLiteral("京都") << QStringLiteral("001")
        << photos("京都", 1, 40) << photos("京都", 1, 40);
    QTest::newRow("10 listed before 9, numbered from 9")
        << QStringList{"10.jpg", "9.jpg"} << QString() << QStringLiteral("9")
        << QStringList{"9.jpg", "10.jpg"} << QStringList{"10.jpg", "9.jpg"};
}

void RenumberWindowTest::numberedPhotosAreNumberedAgainInPlace() {
    QFETCH(QStringList, photos);
    QFETCH(QString, before);
    QFETCH(QString, start);
    QFETCH(QStringList, renamed);
    QFETCH(QStringList, shown);
    testing_support::Contents files{{"メモ.txt", "not a photo"}};
    for (const QString& name : photos) {
        files[name.toStdString()] = "photo " + name.toStdString();
    }
    const TempFolder folder(files);
    form1_test::OpenForm1 window(folder.path());
    QVERIFY(window.show());
    windows::Form1& form = window.form;
    browser::FileList* const file1 = window.file1;

    typeOver(form.findChild<QComboBox*>("Combo1")->lineEdit(), QStringLiteral("jpg"));
    QCOMPARE(entries(*file1), photos);
    const QRect first = file1->visualRect(file1->model()->index(0, 0));
    QTest::mouseClick(file1->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    QTest::keyClick(file1, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(selectedCount(*file1), photos.size());
    if (!before.isEmpty()) {
        typeOver(form.findChild<QLineEdit*>("Text1"), before);
    }
    typeOver(form.findChild<QComboBox*>("Combo2")->lineEdit(), start);
    typeOver(form.findChild<QLineEdit*>("Text3"), QStringLiteral("jpg"));
    QTest::mouseClick(form.findChild<QCheckBox*>("Check1"), Qt::LeftButton);
    QVERIFY(!form.findChild<QCheckBox*>("Check1")->isChecked());

    MessageBoxAnswerer answerer;
    QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);

    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().front().title, QStringLiteral("作業完了"));
    QCOMPARE(entries(*file1), shown);
    testing_support::Contents expected{{"メモ.txt", "not a photo"}};
    for (qsizetype k = 0; k < renamed.size(); ++k) {
        expected[renamed[k].toStdString()] = "photo " + photos[k].toStdString();
    }
    QVERIFY(folder.contents() == expected);
}

// What a stop in the middle of a swap leaves (10.jpg moved aside, 9.jpg already under 10.jpg)
// is in plain sight: the list shows the photo under its temporary name, with the photos' type.
void RenumberWindowTest::aPhotoLeftUnderItsTemporaryNameIsListed() {
    const std::string parked = engine::kTemporaryPrefix + std::string("10.jpg");
    const TempFolder folder({{"10.jpg", "photo 9.jpg"}, {parked, "photo 10.jpg"}});
    form1_test::OpenForm1 window(folder.path());
    QVERIFY(window.show());

    typeOver(window.form.findChild<QComboBox*>("Combo1")->lineEdit(), QStringLiteral("jpg"));

    QCOMPARE(entries(*window.file1), QStringList({"10.jpg", QString::fromStdString(parked)}));
}

ZURARIO_QTEST_MAIN(RenumberWindowTest)
#include "renumber_window_test.moc"

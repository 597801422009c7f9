// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's group boxes drawn without Qt guessing the format of Fusion's frame picture:
// the first paint loads no image plug-in, and every pixel is the one Fusion itself draws.

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/qt_test_main.h"
#include "windows/desktop/group_box_frame_style.h"
#include "windows/desktop/japanese_font.h"
#include "windows/form1.h"

namespace {

bool imagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return !maps.open(QIODevice::ReadOnly) || maps.readAll().contains("plugins/imageformats/");
}

QImage paintedForm1(const QString& folder) {
    windows::Form1 form(QFile::encodeName(folder).toStdString());
    return form.grab().toImage();
}

}  // namespace

class GroupBoxFrameStyleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        windows::installJapaneseFontSubstitutes();
        QVERIFY(m_folder.isValid());
    }

    // First, while this process has read no picture that could make Qt guess.
    void theFirstPaintLoadsNoImagePlugin() {
        QVERIFY(!imagePluginLoaded());
        windows::useGroupBoxFrameStyle();
        paintedForm1(m_folder.path());
        QVERIFY2(!imagePluginLoaded(), "an image plug-in was loaded to paint the main window");
    }

    void framesAreDrawnAsFusionDrawsThem() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
        const QImage fusion = paintedForm1(m_folder.path());
        QApplication::setStyle(new windows::GroupBoxFrameStyle(QStringLiteral("fusion")));
        const QImage ours = paintedForm1(m_folder.path());
        QCOMPARE(ours.size(), fusion.size());
        QVERIFY(ours == fusion);
    }

private:
    QTemporaryDir m_folder;
};

ZURARIO_QTEST_MAIN(GroupBoxFrameStyleTest)
#include "group_box_frame_style_test.moc"

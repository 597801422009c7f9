// picture_maker: draws the program's larger pictures from their sources, as 8-bit indexed PNGs
// where the window shows them and as plain PNGs for the desktop's icon theme.
//
//   picture_maker steps OUT.png                 the operating procedure, 213 x 481
//   picture_maker window CLIENT.png ICON OUT.png the main window in use, 504 x 391, from a grab
//                                               of its client area and the window icon
//   picture_maker elephant SIZE OUT.png         the program icon drawn at SIZE x SIZE
//
// tools/make_pictures.sh runs it for every picture; run that, not this, to regenerate them.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "tools/picture_maker/elephant_picture.h"
#include "tools/picture_maker/indexed_colours.h"
#include "tools/picture_maker/steps_picture.h"
#include "tools/picture_maker/window_picture.h"

namespace {

const QString kTextFamily = QStringLiteral("IPAPGothic");
const QString kMainWindowCaption = QStringLiteral("ズラリオ");

QImage load(const QString& path) {
    QImage image(path);
    if (image.isNull()) {
        throw std::runtime_error("cannot read the picture " + path.toStdString());
    }
    return image;
}

void save(const QImage& image, const QString& path) {
    if (!image.save(path, "PNG")) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

int usage() {
    std::fputs(
        "usage: picture_maker steps OUT.png\n"
        "       picture_maker window CLIENT.png ICON OUT.png\n"
        "       picture_maker elephant SIZE OUT.png\n",
        stderr);
    return 2;
}

int run(const QStringList& args) {
    if (args.size() == 2 && args[0] == QLatin1String("steps")) {
        save(picture_maker::toIndexed256(picture_maker::drawStepsPicture(kTextFamily)), args[1]);
        return 0;
    }
    if (args.size() == 4 && args[0] == QLatin1String("window")) {
        const QImage picture = picture_maker::drawWindowPicture(load(args[1]), load(args[2]),
                                                                kMainWindowCaption, kTextFamily);
        save(picture_maker::toIndexed256(picture), args[3]);
        return 0;
    }
    if (args.size() == 3 && args[0] == QLatin1String("elephant")) {
        bool ok = false;
        const int size = args[1].toInt(&ok);
        if (!ok || size <= 0) {
            return usage();
        }
        save(picture_maker::drawElephant(size), args[2]);
        return 0;
    }
    return usage();
}

}  // namespace

int main(int argc, char* argv[]) {
    // It draws into pictures only, so it needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    try {
        return run(args);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "picture_maker: %s\n", error.what());
        return 1;
    }
}

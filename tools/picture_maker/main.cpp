// SPDX-License-Identifier: GPL-3.0-or-later
// picture_maker: draws the program's larger pictures from their sources, as 8-bit indexed PNGs
// where the window shows them and as plain PNGs with transparency for the icons drawn larger than
// their hand-drawn 32 x 32 originals (for screens of higher density and the desktop's icon theme).
//
//   picture_maker steps OUT.png [SCALE]         the operating procedure, 213 x 481
//   picture_maker window CLIENT.png ICON OUT.png [SCALE]
//                                               the main window in use, 504 x 391, from a grab
//                                               of its client area and the window icon
//                                               (SCALE 2: twice the size, from a grab at 2x)
//   picture_maker icon NAME SIZE OUT.png        an icon drawn at SIZE x SIZE; NAME is elephant,
//                                               smiley, pointing_hand or red_book
//
// tools/make_pictures.sh runs it for every picture; run that, not this, to regenerate them.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>

#include "tools/picture_maker/elephant_picture.h"
#include "tools/picture_maker/indexed_colours.h"
#include "tools/picture_maker/pointing_hand_picture.h"
#include "tools/picture_maker/red_book_picture.h"
#include "tools/picture_maker/smiley_picture.h"
#include "tools/picture_maker/steps_picture.h"
#include "tools/picture_maker/window_picture.h"

namespace {

const QString kTextFamily = QStringLiteral("IPAPGothic");
const QString kMainWindowCaption = QStringLiteral("ズラリオ");

/// The icons that are drawn as shapes, by the name of their hand-drawn original.
const std::map<QString, std::function<QImage(int)>>& iconDrawings() {
    static const std::map<QString, std::function<QImage(int)>> drawings = {
        {QStringLiteral("elephant"), picture_maker::drawElephant},
        {QStringLiteral("smiley"), picture_maker::drawSmiley},
        {QStringLiteral("pointing_hand"), picture_maker::drawPointingHand},
        {QStringLiteral("red_book"), picture_maker::drawRedBook},
    };
    return drawings;
}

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
        "usage: picture_maker steps OUT.png [1|2]\n"
        "       picture_maker window CLIENT.png ICON OUT.png [1|2]\n"
        "       picture_maker icon elephant|smiley|pointing_hand|red_book SIZE OUT.png\n",
        stderr);
    return 2;
}

/// The optional SCALE argument at `index`: 1 when it is not given, 0 when it is not 1 or 2.
int scaleArgument(const QStringList& args, qsizetype index) {
    if (args.size() <= index) {
        return 1;
    }
    const int scale = args[index].toInt();
    return scale == 1 || scale == 2 ? scale : 0;
}

int run(const QStringList& args) {
    if ((args.size() == 2 || args.size() == 3) && args[0] == QLatin1String("steps")) {
        const int scale = scaleArgument(args, 2);
        if (scale == 0) {
            return usage();
        }
        save(picture_maker::toIndexed256(picture_maker::drawStepsPicture(kTextFamily, scale)),
             args[1]);
        return 0;
    }
    if ((args.size() == 4 || args.size() == 5) && args[0] == QLatin1String("window")) {
        const int scale = scaleArgument(args, 4);
        if (scale == 0) {
            return usage();
        }
        const QImage picture = picture_maker::drawWindowPicture(
            load(args[1]), load(args[2]), kMainWindowCaption, kTextFamily, scale);
        save(picture_maker::toIndexed256(picture), args[3]);
        return 0;
    }
    if (args.size() == 4 && args[0] == QLatin1String("icon")) {
        const auto drawing = iconDrawings().find(args[1]);
        bool ok = false;
        const int size = args[2].toInt(&ok);
        if (drawing == iconDrawings().end() || !ok || size <= 0) {
            return usage();
        }
        save(drawing->second(size), args[3]);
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

// SPDX-License-Identifier: GPL-3.0-or-later
// icon_png: writes a picture as a PNG of the size a theme folder promises.
//
//   icon_png SOURCE SIZE OUT.png
//
// The desktop's icon themes take PNGs in folders named by their size (hicolor/32x32/apps/...),
// while the program's own 32 x 32 icon is drawn as an XPM. A picture whose size is not SIZE x SIZE
// is refused rather than scaled: a menu would show a stretched, blurred icon, and the wrong file
// is better caught at build time.

#include <QImage>
#include <QImageWriter>
#include <QString>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon_png SOURCE SIZE OUT.png\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[3]);
    bool isNumber = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&isNumber);
    if (!isNumber || size <= 0) {
        std::fprintf(stderr, "icon_png: %s is not a size in pixels\n", argv[2]);
        return 2;
    }

    QImage picture(source);
    if (picture.isNull()) {
        std::fprintf(stderr, "icon_png: cannot read %s\n", argv[1]);
        return 1;
    }
    if (picture.width() != size || picture.height() != size) {
        std::fprintf(stderr, "icon_png: %s is %d x %d, not %d x %d\n", argv[1], picture.width(),
                     picture.height(), size, size);
        return 1;
    }

    // XPM's "None" colour becomes the PNG's alpha channel, so the elephant sits on any panel.
    QImageWriter writer(target, "png");
    if (!writer.write(picture.convertToFormat(QImage::Format_ARGB32))) {
        std::fprintf(stderr, "icon_png: cannot write %s: %s\n", argv[3],
                     qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}

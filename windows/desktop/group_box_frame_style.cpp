// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/desktop/group_box_frame_style.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QGroupBox>
#include <QImageReader>
#include <QStyleFactory>
#include <QStyleOption>

namespace windows {

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
// Draws group box frames from a picture decoded once, in the constructor, and passes every other
// primitive to the wrapped style. m_frame decides between the two: it stays null unless Qt is 6.4,
// the base style is Fusion and the picture could be read, and then drawPrimitive forwards group
// box frames as well.
constexpr char kFusionFrame[] = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
#endif
// Fusion's own measures for the frame, in Qt 6.4.
constexpr int kFusionTopMargin = 3;
// The corners of this size are drawn unscaled; only the picture's edges and middle stretch with
// the box.
constexpr QMargins kFusionFrameBorder(6, 6, 6, 6);

}  // namespace

GroupBoxFrameStyle::GroupBoxFrameStyle(const QString& baseStyle)
    : QProxyStyle(QStyleFactory::create(baseStyle)) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (this->baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {
        QImageReader reader(QString::fromLatin1(kFusionFrame), "png");
        reader.setAutoDetectImageFormat(false);
        m_frame = QPixmap::fromImage(reader.read());
    }
#endif
}

void GroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameGroupBox || m_frame.isNull()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A frame with neither title nor check box starts at the top, as in Fusion.
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    // With a 14 pixel indicator and 16 pixel text, a titled box's frame starts max(14, 16) + 3 =
    // 19 pixels down.
    const int topMargin =
        box != nullptr && !box->isCheckable() && box->title().isEmpty()
            ? kFusionTopMargin
            : qMax(pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
                  kFusionTopMargin;
    qDrawBorderPixmap(painter, option->rect.adjusted(0, topMargin, 0, 0), kFusionFrameBorder,
                      m_frame);
}

void useGroupBoxFrameStyle() {
    // setStyle takes ownership of the new style and deletes the old one, so only the old one's
    // name is carried over.
    QApplication::setStyle(new GroupBoxFrameStyle(QApplication::style()->name()));
}

}  // namespace windows

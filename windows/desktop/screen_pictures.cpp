// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/desktop/screen_pictures.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <utility>

#include "resources/pointing_hand.h"

namespace windows {

namespace {

// Keeps pixmaps and cursors matched to the pixel density of the screen their widget is on. A watch
// object filters the widget's events and calls a stored function when the ratio differs from the
// last one applied; the public helpers differ only in the function they supply. Those functions
// hold plain pointers to the widget, which works because the watch is its child and is destroyed
// with it.
class DevicePixelRatioWatch final : public QObject {
public:
    DevicePixelRatioWatch(QWidget* widget, std::function<void(qreal)> apply)
        : QObject(widget), m_widget(widget), m_apply(std::move(apply)) {
        update();
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
            // Reports a ratio that changes while the window stays on the same screen.
            case QEvent::DevicePixelRatioChange:
#endif
                update();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void update() {
        const qreal ratio = m_widget->devicePixelRatioF();
        if (ratio != m_applied) {
            // Stored before the call, so that an event raised inside m_apply finds nothing new to
            // do. The starting value 0 matches no real ratio, so the constructor's update applies.
            m_applied = ratio;
            m_apply(ratio);
        }
    }

    QWidget* m_widget;
    std::function<void(qreal)> m_apply;
    qreal m_applied = 0;
};

}  // namespace

void followDevicePixelRatio(QWidget* widget, std::function<void(qreal)> apply) {
    new DevicePixelRatioWatch(widget, std::move(apply));
}

void showIconForScreen(QLabel* label, const resources::IconDrawings& icon) {
    followDevicePixelRatio(label,
                           [label, icon](qreal ratio) { label->setPixmap(icon.picture(ratio)); });
}

void showPictureForScreen(QLabel* label, const QString& path, const QString& path2x) {
    followDevicePixelRatio(label, [label, path, path2x](qreal ratio) {
        if (ratio <= 1) {
            label->setPixmap(QPixmap(path));
            return;
        }
        // A 64 x 64 drawing is 32 x 32 logically; at ratio 1.5 it is scaled to 48 x 48 and tagged
        // 1.5, which again shows as 32 x 32.
        QPixmap picture(path2x);
        const QSize logical = picture.size() / 2;
        if (ratio != 2) {
            picture = picture.scaled(
                QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)),
                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        picture.setDevicePixelRatio(ratio);
        label->setPixmap(picture);
    });
}

void usePointingHandForScreen(QWidget* widget) {
    followDevicePixelRatio(
        widget, [widget](qreal ratio) { widget->setCursor(resources::pointingHandCursor(ratio)); });
}

}  // namespace windows

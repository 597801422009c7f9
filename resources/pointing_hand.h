#pragma once

#include <QCursor>
#include <QPoint>

namespace resources {

/// Where the pointing hand's fingertip is in its 32 x 32 picture: the point that clicks.
constexpr QPoint kPointingHandHotSpot{6, 0};

/// The pointing-hand mouse cursor, with its hot spot on the fingertip. Needs a QGuiApplication.
QCursor pointingHandCursor();

}  // namespace resources

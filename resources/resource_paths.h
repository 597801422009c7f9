#pragma once

#include <QString>

/// Where the embedded pictures live. Every window asks for a picture by one of these names, so a
/// renamed file breaks the build of this header's users' tests rather than showing an empty
/// control.
namespace resources {

/// The program icon, an elephant, 32 x 32 in 16 colours: the windows' icon and the About picture.
inline const QString kProgramIcon = QStringLiteral(":/icons/elephant.xpm");

/// The main window's About picture, a yellow smiley face, 32 x 32.
inline const QString kSmiley = QStringLiteral(":/icons/smiley.xpm");

/// The pointing-hand mouse cursor over the smiley, 32 x 32; see pointing_hand.h for its hot spot.
inline const QString kPointingHand = QStringLiteral(":/icons/pointing_hand.xpm");

/// The help window's icon, a red book, 32 x 32.
inline const QString kHelpIcon = QStringLiteral(":/icons/red_book.xpm");

/// The help window's picture of the main window in use, 504 x 391, 256 colours.
inline const QString kHelpWindowPicture = QStringLiteral(":/pictures/help_window.png");

/// The help window's picture of the operating procedure, 213 x 481, 256 colours.
inline const QString kHelpStepsPicture = QStringLiteral(":/pictures/help_steps.png");

}  // namespace resources

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// Where the embedded pictures live. Every window asks for a picture by one of these names, so a
/// renamed file breaks the build of this header's users' tests rather than showing an empty
/// control.
namespace resources {

// The 32 x 32 icons are drawn by hand. Each is drawn again at 64 x 64 ("@2x") for screens of
// twice the density, and the two window icons at 128 and 256 as well; scaled_icons.h puts the
// sizes of each together.

/// The program icon, an elephant, 32 x 32 in 16 colours: the windows' icon and the About picture.
inline const QString kProgramIcon = QStringLiteral(":/icons/elephant.xpm");
inline const QString kProgramIcon2x = QStringLiteral(":/icons/elephant@2x.png");
inline const QString kProgramIcon128 = QStringLiteral(":/icons/elephant_128.png");
inline const QString kProgramIcon256 = QStringLiteral(":/icons/elephant_256.png");

/// The main window's About picture, a yellow smiley face, 32 x 32.
inline const QString kSmiley = QStringLiteral(":/icons/smiley.xpm");
inline const QString kSmiley2x = QStringLiteral(":/icons/smiley@2x.png");

/// The pointing-hand mouse cursor over the smiley, 32 x 32; see pointing_hand.h for its hot spot.
inline const QString kPointingHand = QStringLiteral(":/icons/pointing_hand.xpm");
inline const QString kPointingHand2x = QStringLiteral(":/icons/pointing_hand@2x.png");

/// The help window's icon, a red book, 32 x 32.
inline const QString kHelpIcon = QStringLiteral(":/icons/red_book.xpm");
inline const QString kHelpIcon2x = QStringLiteral(":/icons/red_book@2x.png");
inline const QString kHelpIcon128 = QStringLiteral(":/icons/red_book_128.png");
inline const QString kHelpIcon256 = QStringLiteral(":/icons/red_book_256.png");

/// The help window's picture of the main window in use, 504 x 391, 256 colours; drawn again at
/// twice the size ("@2x") for denser screens, as are the icons.
inline const QString kHelpWindowPicture = QStringLiteral(":/pictures/help_window.png");
inline const QString kHelpWindowPicture2x = QStringLiteral(":/pictures/help_window@2x.png");

/// The help window's picture of the operating procedure, 213 x 481, 256 colours, and at 2x.
inline const QString kHelpStepsPicture = QStringLiteral(":/pictures/help_steps.png");
inline const QString kHelpStepsPicture2x = QStringLiteral(":/pictures/help_steps@2x.png");

}  // namespace resources

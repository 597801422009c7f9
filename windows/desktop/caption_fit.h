// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace windows {

/// Gives every caption in `window` (its labels, buttons, check boxes and frames) a font in which
/// the caption fits the room its control leaves for it (fittedFont): the controls keep the places
/// and sizes of the window's table in any Japanese face, and one whose letters are wider than
/// the face the table was drawn for is condensed, never cut or run into its neighbour. Call once
/// the controls have their captions and fonts.
void fitCaptions(QWidget& window);

}  // namespace windows

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

namespace browser {

/// The two looks of a folder in the folder list: open for the folders from the root down to the
/// current one, closed for the current folder's sub-folders.
enum class FolderLook { Open, Closed };

/// A classic yellow folder drawn with QPainter, `scale` device pixels to each of its 16 x 16
/// logical ones (the image carries that device pixel ratio). Edges lie on whole device pixels,
/// so the picture is sharp at every whole scale.
QImage drawFolder(FolderLook look, int scale);

/// An icon of drawFolder at 1x and 2x, for normal and high-DPI screens. Drawing both takes
/// a fraction of a millisecond and searches no icon theme; the folder list asks for each look
/// once, when it first draws a row of it.
QIcon folderIcon(FolderLook look);

}  // namespace browser

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace picture_maker {

/// `source` as an 8-bit indexed picture of at most 256 colours. A picture that has no more
/// colours than that keeps every one exactly. Otherwise the colours that cover much of the
/// picture (window backgrounds, text, frames) are kept exactly and the rest (the shades of
/// smoothed text) share the remaining entries, chosen by median cut; no dithering, so flat
/// areas stay flat. Transparency is dropped: the result is opaque.
QImage toIndexed256(const QImage& source);

}  // namespace picture_maker

#pragma once
// Drawing the marks of an image over its pixels, bottom of the z-order first, in
// device coordinates through the image's display transform. The kit registers this
// with the image library, which calls it after the pixels whenever it draws or
// prints an image.
//
// Every visible mark is drawn as its type asks (MarkRenderers.h), scaled with the
// display and clipped to the mark's bounds; hidden marks and marks with empty bounds
// draw nothing. On screen (not on a printed page) each selected, visible mark gets a
// dotted frame just outside its bounds, within the margin of the kit's paint call.

#include "platform/annotation/ImageMarks.h"
#include "platform/imaging/ImageLibrary.h"

#include <QRect>

class QPainter;

namespace annotation {

void PaintMarks(const ImageMarks& marks, QPainter& painter, const imaging::DisplayTransform& transform);

// The device pixels that show the image pixels of a mark's bounds (whole device
// pixels, the same rounding as the drawing); empty for empty bounds.
[[nodiscard]] QRect MarkDeviceRect(const MarkAttributes& attributes, const imaging::DisplayTransform& transform);

}  // namespace annotation

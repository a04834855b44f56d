#pragma once
// The status-bar text of the pixel under the mouse: position and colour of a
// palette image's pixel; for a 24-bit image whose pixel map is in force, the
// pixel's channel values, the thresholds and, over a selected nucleus, its number
// and its values for the current method. Numbers are always written the C way.

#include "platform/imaging/ImageLibrary.h"

#include <QString>

namespace zelvora {

class AnalysisState;

// (x, y) must lie inside image. useMap: the pixel map was built from image, so its
// cell describes the pixel; otherwise a 24-bit pixel shows only its own values.
// Depths other than 1, 4, 8 and 24 give an empty text.
[[nodiscard]] QString PixelStatusText(const AnalysisState& state, imaging::ImageHandle image, int x, int y,
                                      bool useMap);

}  // namespace zelvora

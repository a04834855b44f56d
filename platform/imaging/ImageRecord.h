#pragma once
// One image of the registry.

#include "platform/imaging/DisplayState.h"

#include <QImage>

namespace imaging {

struct ImageRecord {
    // Format_BGR888 for 24-bit images (bytes blue, green, red); Format_Indexed8 for
    // 1, 4 and 8-bit images, whose depth is kept in bitsPerPixel.
    QImage pixels;
    int bitsPerPixel = 24;
    DisplayState display;
};

}  // namespace imaging

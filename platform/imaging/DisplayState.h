#pragma once
// How one image is shown: where on the device, at which zoom, scrolled how far.

#include "platform/imaging/ImageLibrary.h"

#include <QRect>

namespace imaging {

struct DisplayState {
    QRect deviceRect;
    int zoomPercent = 100;
    int scrollX = 0;  // image pixels scrolled off the left edge
    int scrollY = 0;  // image pixels scrolled off the top edge
    DisplayOptions options;
};

}  // namespace imaging

#pragma once
// The annotation tool palette that every image open makes for its window. The mark
// commands provide it; while none is installed an image open makes no palette.

#include "platform/imaging/ImageLibrary.h"

class QWidget;

namespace zelvora {

class ToolPalette {
public:
    virtual ~ToolPalette();

    // Makes the palette whose tools work on image, a tool window of window (the one
    // that shows the image), hidden; nullptr when none was made.
    virtual QWidget* CreateToolPalette(QWidget& window, imaging::ImageHandle image) = 0;
};

}  // namespace zelvora

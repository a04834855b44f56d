#pragma once
// A window that shows an image with its marks, as the kit's paint call sees it: the
// kit names the device area to draw again and asks for the drawing to happen now.
// The widget layers implement it (the kit itself knows no widget).

#include <QRect>

namespace annotation {

class MarkWindow {
public:
    virtual ~MarkWindow();

    // Marks a device area of the window as needing a redraw; a null rectangle means
    // the whole window.
    virtual void invalidate(const QRect& area) = 0;
    // Draws what has been invalidated, before returning.
    virtual void updateNow() = 0;
};

}  // namespace annotation

#pragma once
// What the tools (printing, image tools, window capture) need of the program: the
// image of the active view, the application's printer, a repaint and the error
// report. The shell implements it; tools/ never sees a view or a document. The
// tools' dialogs run through the program's DialogRunner, which they are handed
// beside the host.

#include <QString>

#include <functional>
#include <memory>

#include "platform/imaging/ImageLibrary.h"

class QPrinter;
class QWidget;

namespace zelvora {

class ToolHost {
public:
    virtual ~ToolHost();

    // The document image of the active view; 0 when no view is active.
    [[nodiscard]] virtual imaging::ImageHandle currentImage() = 0;
    // The window the tools' dialogs belong to.
    [[nodiscard]] virtual QWidget* dialogParent() = 0;
    // Redraws every view of the current image (after its pixels or size changed).
    virtual void repaintImage() = 0;
    // A change a tool made to the current image (a flip, a turn, a crop, written
    // pixels, a palette), given again so that the untouched copy of the image's
    // pixels that the analysis reads makes it too. By default there is no copy.
    using ImageChange = std::function<int(imaging::ImageHandle image)>;
    virtual void repeatOnAnalysisCopy(const ImageChange& change);
    // Shows the Error Report with the image library's error stack.
    virtual void reportErrors() = 0;
    // A printer set up from the application's printer settings; nullptr when there
    // is no printer.
    [[nodiscard]] virtual std::unique_ptr<QPrinter> createPrinter() = 0;
    // The path of the active view's document image; "" when there is none.
    [[nodiscard]] virtual QString currentImagePath();
};

}  // namespace zelvora

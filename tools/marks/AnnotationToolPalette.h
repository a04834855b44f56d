#pragma once
// The annotation tool palette every image open makes for its window: the kit's
// palette, placed near the top right of the main window, with the tool callback
// registered and the Encryption tool hidden. The palette's tools work on the image
// and window of the latest open (dialogImage, toolWindow), not on the view that owns
// the palette.

#include "platform/imaging/ImageLibrary.h"
#include "tools/marks/AnnotationToolbar.h"

#include <QPointer>

#include <memory>

namespace zelvora {

class AnnotationToolPalette {
public:
    // callback: what choosing and releasing tools does; may be empty.
    explicit AnnotationToolPalette(PaletteToolCallback callback = {});

    // Makes the palette whose tools work on image, a tool window of window (the one
    // that shows the image), hidden; nullptr when none was made. Maximised main
    // window: at (screen width - 70, 70); otherwise 70 left of its normal right edge
    // and 70 below its top.
    QWidget* CreateToolPalette(QWidget& window, imaging::ImageHandle image);

    // Replaces what choosing and releasing tools does, for the palettes made before
    // as well.
    void setToolCallback(PaletteToolCallback callback) { *callback_ = std::move(callback); }

    // The image and window of the latest palette made.
    [[nodiscard]] imaging::ImageHandle dialogImage() const { return dialogImage_; }
    [[nodiscard]] QWidget* toolWindow() const { return toolWindow_; }

private:
    // Shared with the palettes, which may outlive this object.
    std::shared_ptr<PaletteToolCallback> callback_;
    imaging::ImageHandle dialogImage_ = 0;
    QPointer<QWidget> toolWindow_;
};

}  // namespace zelvora

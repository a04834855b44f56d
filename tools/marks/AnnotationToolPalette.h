#pragma once
// The tool palette every image open makes: the kit's palette, placed near the top
// right of the main window, with the tool callback registered and the Encryption
// tool hidden. The palette's tools work on the image and window of the latest open
// (dialogImage, toolWindow), not on the view that owns the palette.

#include "tools/marks/AnnotationToolbar.h"
#include "tools/marks/ToolPalette.h"

#include <QPointer>

#include <memory>

namespace zelvora {

class AnnotationToolPalette : public ToolPalette {
public:
    // callback: what choosing and releasing tools does; may be empty.
    explicit AnnotationToolPalette(PaletteToolCallback callback = {});

    // Made hidden, as a tool window of window. Maximised main window: at (screen width
    // - 70, 70); otherwise 70 left of its normal right edge and 70 below its top.
    QWidget* CreateToolPalette(QWidget& window, imaging::ImageHandle image) override;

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

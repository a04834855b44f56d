#pragma once
// The image-tool commands of a view: crop, rotate, flip, palette load and save, the
// palette editor, the test pattern and four pixel-reading commands. Each is handed
// its target when it starts and acts on that alone (the palette editor for as long
// as it is open), its dialogs over the target's window; they reach the program only
// through ToolHost, and their dialogs run through the program's DialogRunner.

#include "tools/ToolHost.h"
#include "tools/imagetools/ImageToolsPaletteEditor.h"
#include "tools/imagetools/ImageToolsState.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace zelvora {

class DialogRunner;

class ImageTools {
public:
    ImageTools(ToolHost& host, DialogRunner& dialogs) : host_(host), dialogs_(dialogs) {}

    // What the commands keep between them; the pixel-marking commands share it.
    [[nodiscard]] ImageToolsState& state() { return state_; }

    void OnCropImage(const ToolTarget& target);
    void OnRotateImage(const ToolTarget& target);
    // Mirrors the image left to right.
    void OnFlipImageMode0(const ToolTarget& target);
    // Turns the image upside down.
    void OnFlipImageMode1(const ToolTarget& target);
    void OnLoadPalette(const ToolTarget& target);
    void OnSavePalette(const ToolTarget& target);
    void OnPaletteEditor(const ToolTarget& target);
    void OnTestPattern(const ToolTarget& target);
    void OnReadPixelDemo(const ToolTarget& target);
    void OnReadRectDemo(const ToolTarget& target);
    void OnAreaStatisticDemo(const ToolTarget& target);
    void OnReadLineDemo(const ToolTarget& target);

    // The editor the last palette-editor command opened, while it is open.
    [[nodiscard]] ImageToolsPaletteEditor* paletteEditor() const { return paletteEditor_.data(); }

    // The filters of both palette file dialogs, in order.
    [[nodiscard]] static QStringList PaletteFilters();
    // The type a palette is saved in for a (1-based) filter index; 0 for none.
    [[nodiscard]] static int PaletteTypeForFilter(int filterIndex);
    // What palette load says of the type it found; empty for an unknown type.
    [[nodiscard]] static QString PaletteTypeText(int type);

private:
    // The target's image, or 0 when it has none (or it has gone).
    [[nodiscard]] static imaging::ImageHandle validImage(const ToolTarget& target);
    // Reads the image's size and depth into the state; false when it cannot.
    bool readDimensions(imaging::ImageHandle image);
    void showMessage(const QString& caption, const QString& text, QWidget* owner);

    ToolHost& host_;
    DialogRunner& dialogs_;
    ImageToolsState state_;
    QPointer<ImageToolsPaletteEditor> paletteEditor_;
};

}  // namespace zelvora

#pragma once
// "Write Pixel" with the palette of the dialog image: the palette entry a pixel
// command of a 1, 4 or 8-bit image looks for.

#include "tools/imagetools/ImageToolsState.h"

#include <QDialog>

class QListWidget;

namespace zelvora {

class ImageToolsPickPaletteDlg : public QDialog {
    Q_OBJECT
public:
    // Which pixels the command will mark: those of the chosen entry, or those of it
    // and above.
    enum class Match { Equal, AtLeast };

    ImageToolsPickPaletteDlg(ImageToolsState& state, Match match, QWidget* parent = nullptr);

    [[nodiscard]] QListWidget& paletteList() const { return *list_; }

    // OK: the low byte of the chosen line's index into byte 0 of the state's pixel
    // value (255 with no line chosen).
    void accept() override;

private:
    ImageToolsState& state_;
    QListWidget* list_ = nullptr;
};

}  // namespace zelvora

#pragma once
// "Write Line": the two ends of a pixel line and the palette entry to write along
// it. No command opens it yet.

#include "tools/imagetools/ImageToolsState.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace zelvora {

class ImageToolsWriteLineDlg : public QDialog {
    Q_OBJECT
public:
    // The ends start from the state's line, the list holds the dialog image's palette.
    explicit ImageToolsWriteLineDlg(ImageToolsState& state, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit& x0Edit() const { return *x0_; }
    [[nodiscard]] QLineEdit& y0Edit() const { return *y0_; }
    [[nodiscard]] QLineEdit& x1Edit() const { return *x1_; }
    [[nodiscard]] QLineEdit& y1Edit() const { return *y1_; }
    [[nodiscard]] QListWidget& paletteList() const { return *list_; }

    // OK: the ends back into the state's line, the chosen index (255 for none) into
    // byte 0 of its pixel value.
    void accept() override;

private:
    ImageToolsState& state_;
    QLineEdit* x0_ = nullptr;
    QLineEdit* y0_ = nullptr;
    QLineEdit* x1_ = nullptr;
    QLineEdit* y1_ = nullptr;
    QListWidget* list_ = nullptr;
};

}  // namespace zelvora

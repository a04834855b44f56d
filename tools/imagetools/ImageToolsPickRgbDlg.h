#pragma once
// "Write Pixel" with a position and an RGB value: the value a pixel command of a
// 24-bit image writes or looks for.

#include "tools/imagetools/ImageToolsState.h"

#include <QDialog>

class QLineEdit;

namespace zelvora {

class ImageToolsPickRgbDlg : public QDialog {
    Q_OBJECT
public:
    // X pos and Y pos start from the state's pixel, R, G and B from 0.
    explicit ImageToolsPickRgbDlg(ImageToolsState& state, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit& xEdit() const { return *x_; }
    [[nodiscard]] QLineEdit& yEdit() const { return *y_; }
    [[nodiscard]] QLineEdit& redEdit() const { return *red_; }
    [[nodiscard]] QLineEdit& greenEdit() const { return *green_; }
    [[nodiscard]] QLineEdit& blueEdit() const { return *blue_; }

    // OK: the position into the state's pixel, the colour into its pixel value
    // (red byte 2, green byte 1, blue byte 0, each the low byte of what was typed).
    void accept() override;

private:
    ImageToolsState& state_;
    QLineEdit* x_ = nullptr;
    QLineEdit* y_ = nullptr;
    QLineEdit* red_ = nullptr;
    QLineEdit* green_ = nullptr;
    QLineEdit* blue_ = nullptr;
};

}  // namespace zelvora

#pragma once
// "Write Column": a run of rows of one column and the RGB value to write along it.
// No command opens it yet; its X pos field is shown but not read, as no command
// says which column it names.

#include "tools/imagetools/ImageToolsState.h"

#include <QDialog>

class QLineEdit;

namespace zelvora {

class ImageToolsWriteColumnDlg : public QDialog {
    Q_OBJECT
public:
    // The rows start from the state's line, R, G and B from 0.
    explicit ImageToolsWriteColumnDlg(ImageToolsState& state, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit& xEdit() const { return *x_; }
    [[nodiscard]] QLineEdit& startYEdit() const { return *startY_; }
    [[nodiscard]] QLineEdit& endYEdit() const { return *endY_; }
    [[nodiscard]] QLineEdit& redEdit() const { return *red_; }
    [[nodiscard]] QLineEdit& greenEdit() const { return *green_; }
    [[nodiscard]] QLineEdit& blueEdit() const { return *blue_; }

    // OK: the rows into the state's line, the colour into its pixel value (red byte
    // 2, green byte 1, blue byte 0).
    void accept() override;

private:
    ImageToolsState& state_;
    QLineEdit* x_ = nullptr;
    QLineEdit* startY_ = nullptr;
    QLineEdit* endY_ = nullptr;
    QLineEdit* red_ = nullptr;
    QLineEdit* green_ = nullptr;
    QLineEdit* blue_ = nullptr;
};

}  // namespace zelvora

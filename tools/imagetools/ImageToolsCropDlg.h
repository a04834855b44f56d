#pragma once
// The Crop dialog: left, top, right and bottom of the part of the image to keep,
// both corners inclusive; OK crops the image there.

#include "platform/imaging/ImageLibrary.h"

#include <QDialog>

class QLineEdit;

namespace zelvora {

class ImageToolsCropDlg : public QDialog {
    Q_OBJECT
public:
    // The fields start with the whole image.
    explicit ImageToolsCropDlg(imaging::ImageHandle image, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit& leftEdit() const { return *left_; }
    [[nodiscard]] QLineEdit& topEdit() const { return *top_; }
    [[nodiscard]] QLineEdit& rightEdit() const { return *right_; }
    [[nodiscard]] QLineEdit& bottomEdit() const { return *bottom_; }

    // The rectangle the fields hold now.
    [[nodiscard]] imaging::PixelRect rect() const;

    // OK: crops the image to the fields' rectangle (the library clips it to the
    // image) and closes.
    void accept() override;

private:
    imaging::ImageHandle image_;
    QLineEdit* left_ = nullptr;
    QLineEdit* top_ = nullptr;
    QLineEdit* right_ = nullptr;
    QLineEdit* bottom_ = nullptr;
};

}  // namespace zelvora

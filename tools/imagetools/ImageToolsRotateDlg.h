#pragma once
// The Rotate dialog: 90, 180 or 270 degrees, 90 chosen at the start.

#include <QDialog>

class QRadioButton;

namespace zelvora {

class ImageToolsRotateDlg : public QDialog {
    Q_OBJECT
public:
    explicit ImageToolsRotateDlg(QWidget* parent = nullptr);

    [[nodiscard]] QRadioButton& button90() const { return *button90_; }
    [[nodiscard]] QRadioButton& button180() const { return *button180_; }
    [[nodiscard]] QRadioButton& button270() const { return *button270_; }

    // The rotation the library is asked for: 1, 2 or 3 for the first of 90, 180 and
    // 270 that is chosen, 0 when none is.
    [[nodiscard]] int angleCode() const;

private:
    QRadioButton* button90_ = nullptr;
    QRadioButton* button180_ = nullptr;
    QRadioButton* button270_ = nullptr;
};

}  // namespace zelvora

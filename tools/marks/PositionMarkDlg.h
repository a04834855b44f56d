#pragma once
// "Position Mark": where a mark command puts its mark. The four values start from
// the "ANN" section of Toolkit.ini and are written back there on OK.

#include "platform/annotation/MarkAttributes.h"

#include <QDialog>
#include <QString>

class QLineEdit;

namespace zelvora {

class PositionMarkDlg : public QDialog {
    Q_OBJECT
public:
    // bounds receives the mark's rectangle on OK and is left alone on Cancel.
    PositionMarkDlg(annotation::MarkAttributes& bounds, QString iniPath, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit& xEdit() const { return *x_; }
    [[nodiscard]] QLineEdit& yEdit() const { return *y_; }
    [[nodiscard]] QLineEdit& widthEdit() const { return *width_; }
    [[nodiscard]] QLineEdit& heightEdit() const { return *height_; }

    // Reads the four values (an entry that is no whole number reads as 0, values
    // above 2147483647 read as that), writes them to the ini file and sets the
    // rectangle; its right and bottom edges stop at 2147483647.
    void accept() override;

private:
    annotation::MarkAttributes& bounds_;
    QString iniPath_;
    QLineEdit* x_ = nullptr;
    QLineEdit* y_ = nullptr;
    QLineEdit* width_ = nullptr;
    QLineEdit* height_ = nullptr;
};

}  // namespace zelvora

/*
 * Builds the Write Column dialog over the shared image-tools state. Its start and end rows are
 * prefilled from the state's line. On OK the rows and an RGB colour go back into that state for
 * whichever command opens the dialog.
 */
#include "tools/imagetools/ImageToolsWriteColumnDlg.h"

#include "tools/imagetools/ImageToolsDialogLayout.h"
#include "tools/imagetools/ImageToolsFields.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zelvora {

ImageToolsWriteColumnDlg::ImageToolsWriteColumnDlg(ImageToolsState& state, QWidget* parent)
    : QDialog(parent), state_(state)
{
    setWindowTitle(QStringLiteral("Write Column"));
    x_ = new QLineEdit(this);
    startY_ = new QLineEdit(QString::number(state.lineY0), this);
    endY_ = new QLineEdit(QString::number(state.lineY1), this);
    red_ = new QLineEdit(QStringLiteral("0"), this);
    green_ = new QLineEdit(QStringLiteral("0"), this);
    blue_ = new QLineEdit(QStringLiteral("0"), this);

    auto* position = new QFormLayout;
    position->addRow(QStringLiteral("X pos"), x_);
    position->addRow(QStringLiteral("Start Y pos"), startY_);
    position->addRow(QStringLiteral("Second Y pos"), endY_);
    QGroupBox* group = RgbGroup(*this, red_, green_, blue_);

    LayOutPixelDialog(*this, position, group);
}

void ImageToolsWriteColumnDlg::accept()
{
    // Only the Y ends go back: lineX0 and lineX1 are left as they were.
    state_.lineY0 = fields::readSigned(*startY_);
    state_.lineY1 = fields::readSigned(*endY_);
    // The colour is stored blue first: red 255, green 0, blue 10 become bytes 10, 0 and 255, from
    // byte 0 to byte 2.
    state_.pixelValue[2] = fields::readLowByte(*red_);
    state_.pixelValue[1] = fields::readLowByte(*green_);
    state_.pixelValue[0] = fields::readLowByte(*blue_);
    QDialog::accept();
}

}  // namespace zelvora

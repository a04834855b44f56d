/*
 * Implements the RGB pick dialog. X and Y start from the state's pixelX and pixelY, and the colour
 * fields start at 0. The shared state changes only on OK, which writes the typed position and
 * colour back into it.
 */
#include "tools/imagetools/ImageToolsPickRgbDlg.h"

#include "tools/imagetools/ImageToolsDialogLayout.h"
#include "tools/imagetools/ImageToolsFields.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zelvora {

ImageToolsPickRgbDlg::ImageToolsPickRgbDlg(ImageToolsState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setWindowTitle(QStringLiteral("Write Pixel"));
    // Every field is created under the dialog; RgbGroup then moves the three colour fields into
    // its group box.
    const auto field = [this](std::int32_t value) { return new QLineEdit(QString::number(value), this); };
    x_ = field(state.pixelX);
    y_ = field(state.pixelY);
    red_ = field(0);
    green_ = field(0);
    blue_ = field(0);

    auto* position = new QFormLayout;
    position->addRow(QStringLiteral("X pos"), x_);
    position->addRow(QStringLiteral("Y pos"), y_);
    QGroupBox* group = RgbGroup(*this, red_, green_, blue_);

    LayOutPixelDialog(*this, position, group);
}

void ImageToolsPickRgbDlg::accept()
{
    // A field that does not hold a whole number stores 0. A colour typed as 300 stores 44, and -1
    // stores 255.
    state_.pixelX = fields::readSigned(*x_);
    state_.pixelY = fields::readSigned(*y_);
    state_.pixelValue[2] = fields::readLowByte(*red_);
    state_.pixelValue[1] = fields::readLowByte(*green_);
    state_.pixelValue[0] = fields::readLowByte(*blue_);
    QDialog::accept();
}

}  // namespace zelvora

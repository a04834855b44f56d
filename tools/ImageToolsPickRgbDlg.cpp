/*
 * A dialog asking for a pixel position and an RGB colour. The fields start at state.pixelX and
 * state.pixelY and at 0,0,0. OK copies them into the shared state. Cancel leaves the state as it
 * was.
 */
#include "tools/ImageToolsPickRgbDlg.h"

#include "tools/ImageToolsFields.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zelvora {

ImageToolsPickRgbDlg::ImageToolsPickRgbDlg(ImageToolsState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setWindowTitle(QStringLiteral("Write Pixel"));
    // Each field is parented to the dialog, so it is deleted along with it.
    const auto field = [this](std::int32_t value) { return new QLineEdit(QString::number(value), this); };
    x_ = field(state.pixelX);
    y_ = field(state.pixelY);
    red_ = field(0);
    green_ = field(0);
    blue_ = field(0);

    // The position layout has no parent; addLayout below takes it into the main layout.
    auto* position = new QFormLayout;
    position->addRow(QStringLiteral("X pos"), x_);
    position->addRow(QStringLiteral("Y pos"), y_);
    auto* group = new QGroupBox(QStringLiteral("RGB"), this);
    auto* rgb = new QFormLayout(group);
    rgb->addRow(QStringLiteral("R"), red_);
    rgb->addRow(QStringLiteral("G"), green_);
    rgb->addRow(QStringLiteral("B"), blue_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The virtual dispatch makes OK run the accept below, not the base one.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(position);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void ImageToolsPickRgbDlg::accept()
{
    state_.pixelX = fields::readSigned(*x_);
    state_.pixelY = fields::readSigned(*y_);
    // Red goes to index 2 and blue to index 0, the same byte order ImageTools reads 24-bit pixels
    // in.
    state_.pixelValue[2] = fields::readLowByte(*red_);
    state_.pixelValue[1] = fields::readLowByte(*green_);
    state_.pixelValue[0] = fields::readLowByte(*blue_);
    QDialog::accept();
}

}  // namespace zelvora

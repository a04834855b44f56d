/*
 * Builds the Write Line dialog: two end groups prefilled from the state's line, and a palette list
 * of the state's dialog image. On OK it writes the ends and the chosen list row back into the
 * shared state.
 */
#include "tools/imagetools/ImageToolsWriteLineDlg.h"

#include "tools/imagetools/ImageToolsFields.h"
#include "tools/imagetools/ImageToolsDialogLayout.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace zelvora {

ImageToolsWriteLineDlg::ImageToolsWriteLineDlg(ImageToolsState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setWindowTitle(QStringLiteral("Write Line"));
    // Makes one titled group with X and Y fields. It hands the new fields back through the
    // reference arguments, so the two calls below fill x0_/y0_ and x1_/y1_.
    const auto end = [this](const QString& title, std::int32_t x, std::int32_t y, QLineEdit*& xEdit, QLineEdit*& yEdit) {
        auto* group = new QGroupBox(title, this);
        auto* form = new QFormLayout(group);
        xEdit = new QLineEdit(QString::number(x), group);
        yEdit = new QLineEdit(QString::number(y), group);
        form->addRow(QStringLiteral("X pos"), xEdit);
        form->addRow(QStringLiteral("Y pos"), yEdit);
        return group;
    };
    auto* ends = new QHBoxLayout;
    ends->addWidget(end(QStringLiteral("First End"), state.lineX0, state.lineY0, x0_, y0_));
    ends->addWidget(end(QStringLiteral("Second End"), state.lineX1, state.lineY1, x1_, y1_));

    QGroupBox* group = PaletteGroup(*this, state.dialogImage, list_);

    LayOutPixelDialog(*this, ends, group);
}

void ImageToolsWriteLineDlg::accept()
{
    state_.lineX0 = fields::readSigned(*x0_);
    state_.lineY0 = fields::readSigned(*y0_);
    state_.lineX1 = fields::readSigned(*x1_);
    state_.lineY1 = fields::readSigned(*y1_);
    const QListWidgetItem* chosen = list_->currentItem();
    // A current item that is not selected counts as no choice. In that case -1 becomes 0xFFFFFFFF
    // as unsigned and masks to 255, while row 3 stays 3.
    const int row = chosen != nullptr && chosen->isSelected() ? list_->row(chosen) : -1;
    state_.pixelValue[0] = static_cast<std::uint8_t>(static_cast<unsigned>(row) & 0xffU);
    QDialog::accept();
}

}  // namespace zelvora

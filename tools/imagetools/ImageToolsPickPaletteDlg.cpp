/*
 * Implements the palette pick dialog. The list shows the palette of the state's dialogImage as it
 * was when the dialog was built. OK stores the chosen row in byte 0 of the state's pixelValue,
 * where the pixel command reads it. The Match value changes only the label's wording.
 */
#include "tools/imagetools/ImageToolsPickPaletteDlg.h"

#include "tools/imagetools/ImageToolsDialogLayout.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace zelvora {

ImageToolsPickPaletteDlg::ImageToolsPickPaletteDlg(ImageToolsState& state, Match match, QWidget* parent)
    : QDialog(parent), state_(state)
{
    setWindowTitle(QStringLiteral("Write Pixel"));
    auto* text = new QLabel(match == Match::Equal
                                ? QStringLiteral("All pixels with same RGB choosen as below will be marked :")
                                : QStringLiteral("All pixels with same or greater than RGB choosen as below will be marked :"),
                            this);
    QGroupBox* group = PaletteGroup(*this, state.dialogImage, list_);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* top = new QVBoxLayout;
    top->addWidget(text);
    LayOutPixelDialog(*this, top, group);
}

void ImageToolsPickPaletteDlg::accept()
{
    const QListWidgetItem* chosen = list_->currentItem();
    // A current item that is not selected counts as no choice. Row 3 stores 3, while row -1
    // becomes 255 after the low-byte mask.
    const int row = chosen != nullptr && chosen->isSelected() ? list_->row(chosen) : -1;
    state_.pixelValue[0] = static_cast<std::uint8_t>(static_cast<unsigned>(row) & 0xffU);
    QDialog::accept();
}

}  // namespace zelvora

/*
 * A dialog that lists the palette of state.dialogImage, which must be set before construction, and
 * asks which entry to mark pixels with. The label says whether only equal pixels, or also greater
 * ones, will be marked, depending on match. OK stores the selected row as the first byte of
 * state.pixelValue. Cancel changes nothing.
 */
#include "tools/ImageToolsPickPaletteDlg.h"

#include "tools/ImageToolsPaletteList.h"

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
    auto* group = new QGroupBox(QStringLiteral("Palette (R,G,B)"), this);
    list_ = new QListWidget(group);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(list_);
    fillPaletteList(*list_, state.dialogImage);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Connecting to &QDialog::accept still dispatches virtually, so OK runs this class's accept
    // and stores the row.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void ImageToolsPickPaletteDlg::accept()
{
    const QListWidgetItem* chosen = list_->currentItem();
    // With nothing current, or the current item deselected, the row is -1. Cast to unsigned and
    // masked, it becomes 255: row 3 gives 3, no selection gives 255, and row 256 would wrap to 0.
    const int row = chosen != nullptr && chosen->isSelected() ? list_->row(chosen) : -1;
    state_.pixelValue[0] = static_cast<std::uint8_t>(static_cast<unsigned>(row) & 0xffU);
    QDialog::accept();
}

}  // namespace zelvora

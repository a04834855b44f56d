/*
 * Shows an image's bitmap header as a form of eleven name and value rows. Labels and Values build
 * two parallel lists, and the constructor asks the image library for the header and pairs the
 * lists by index.
 */
#include "shell/FileInfoDibDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdint>

namespace zelvora {

namespace {

constexpr std::int32_t kHeaderSize = 40;

// The header's unsigned fields are shown as the signed 32-bit numbers they hold.
QString number32(std::uint32_t value)
{
    // A stored 0xFFFFFFFF therefore shows as -1, not 4294967295.
    return QString::number(static_cast<std::int32_t>(value));
}

}  // namespace

QStringList DibInfoDialog::Labels()
{
    return {QStringLiteral("biSize"),          QStringLiteral("biWidth"),
            QStringLiteral("biHeight"),        QStringLiteral("biPlanes"),
            QStringLiteral("biBitCount"),      QStringLiteral("biCompression"),
            QStringLiteral("biSizeImage"),     QStringLiteral("biXPelsPerMeter"),
            QStringLiteral("biYPelsPerMeter"), QStringLiteral("biClrUsed"),
            QStringLiteral("biClrImportant")};
}

QStringList DibInfoDialog::Values(const imaging::DibHeader& h)
{
    // biSize is always shown as the constant 40, not read from the header. The order must match
    // Labels, because the constructor reads values_ at each label's index.
    return {QString::number(kHeaderSize),   QString::number(h.width),
            QString::number(h.height),      QString::number(h.planes),
            QString::number(h.bitCount),    number32(h.compression),
            number32(h.sizeImage),          QString::number(h.xPelsPerMeter),
            QString::number(h.yPelsPerMeter), number32(h.clrUsed),
            number32(h.clrImportant)};
}

DibInfoDialog::DibInfoDialog(imaging::ImageHandle image, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("DIB Info"));
    setWindowModality(Qt::ApplicationModal);

    imaging::DibHeader header;
    // Not looked at: an image that cannot be asked shows an empty header.
    (void)imaging::ImageGetDibHeader(image, header);
    values_ = Values(header);

    auto* form = new QFormLayout;
    const QStringList labels = Labels();
    // The loop runs over the labels' count, so Values must return at least as many entries as
    // Labels.
    for (qsizetype i = 0; i < labels.size(); ++i)
        form->addRow(labels[i], new QLabel(values_[i], this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void DibInfoDialog::reject()
{
    accept();
}

}  // namespace zelvora

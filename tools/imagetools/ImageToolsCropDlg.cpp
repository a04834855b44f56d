#include "tools/imagetools/ImageToolsCropDlg.h"

#include "tools/imagetools/ImageToolsFields.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zelvora {

ImageToolsCropDlg::ImageToolsCropDlg(imaging::ImageHandle image, QWidget* parent) : QDialog(parent), image_(image)
{
    setWindowTitle(QStringLiteral("Crop"));
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits = 0;
    // Not looked at: an image that cannot be asked (none) leaves 0 x 0; its crop
    // fails later, unreported like every crop.
    (void)imaging::ImageGetDimensions(image, width, height, bits);

    auto* form = new QFormLayout;
    const auto addField = [this, form](const QString& label, const QString& name, std::int32_t value) {
        auto* edit = new QLineEdit(QString::number(value), this);
        edit->setObjectName(name);
        auto* text = new QLabel(label, this);
        text->setBuddy(edit);
        form->addRow(text, edit);
        return edit;
    };
    left_ = addField(QStringLiteral("&Left:"), QStringLiteral("left"), 0);
    top_ = addField(QStringLiteral("&Top:"), QStringLiteral("top"), 0);
    // An image that could not be asked gives 0 x 0, shown as 0 like the rest.
    right_ = addField(QStringLiteral("&Right:"), QStringLiteral("right"), std::max(width - 1, 0));
    bottom_ = addField(QStringLiteral("&Bottom:"), QStringLiteral("bottom"), std::max(height - 1, 0));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

imaging::PixelRect ImageToolsCropDlg::rect() const
{
    return imaging::PixelRect{fields::readUnsigned(*left_), fields::readUnsigned(*top_), fields::readUnsigned(*right_),
                              fields::readUnsigned(*bottom_)};
}

void ImageToolsCropDlg::accept()
{
    // Not looked at: a rectangle that keeps nothing, or no image, leaves the image as
    // it is; there is nothing more to tell the user than the unchanged image.
    (void)imaging::ImageCrop(image_, rect());
    QDialog::accept();
}

}  // namespace zelvora

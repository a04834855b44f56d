/*
 * Implements the Rotate dialog. The three radio buttons share one group box, so Qt's
 * auto-exclusive behaviour lets only one of them be checked at a time. angleCode turns the checked
 * button into 1, 2 or 3 for the caller to pass to the library.
 */
#include "tools/imagetools/ImageToolsRotateDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelvora {

ImageToolsRotateDlg::ImageToolsRotateDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rotate"));
    auto* group = new QGroupBox(QStringLiteral("&Choose Angle"), this);
    button90_ = new QRadioButton(QStringLiteral("&90°"), group);
    button180_ = new QRadioButton(QStringLiteral("&180°"), group);
    button270_ = new QRadioButton(QStringLiteral("&270°"), group);
    // Because 90 starts checked, pressing OK straight away asks for code 1.
    button90_->setChecked(true);
    auto* choices = new QVBoxLayout(group);
    choices->addWidget(button90_);
    choices->addWidget(button180_);
    choices->addWidget(button270_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

int ImageToolsRotateDlg::angleCode() const
{
    // The checks run in the order 90, 180, 270, so the first checked button decides the code.
    if (button90_->isChecked())
        return 1;
    if (button180_->isChecked())
        return 2;
    if (button270_->isChecked())
        return 3;
    return 0;
}

}  // namespace zelvora

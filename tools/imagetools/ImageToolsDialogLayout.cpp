/*
 * Builds the pieces the pixel dialogs share. RgbGroup and PaletteGroup each make a group box owned
 * by the dialog. LayOutPixelDialog then stacks the caller's top layout, that group and an
 * OK/Cancel box into a new layout set on the dialog. Call it once for each dialog, after the group
 * is made, because it installs the dialog's top-level layout.
 */
#include "tools/imagetools/ImageToolsDialogLayout.h"

#include "tools/imagetools/ImageToolsPaletteList.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace zelvora {

QGroupBox* RgbGroup(QDialog& dialog, QLineEdit* red, QLineEdit* green, QLineEdit* blue)
{
    auto* group = new QGroupBox(QStringLiteral("RGB"), &dialog);
    // Adding the fields to a layout on the group makes them children of the group, whichever
    // widget they were created under.
    auto* rgb = new QFormLayout(group);
    rgb->addRow(QStringLiteral("R"), red);
    rgb->addRow(QStringLiteral("G"), green);
    rgb->addRow(QStringLiteral("B"), blue);
    return group;
}

QGroupBox* PaletteGroup(QDialog& dialog, imaging::ImageHandle image, QListWidget*& list)
{
    auto* group = new QGroupBox(QStringLiteral("Palette (R,G,B)"), &dialog);
    list = new QListWidget(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(list);
    // The list is filled only once, here, and does not follow later changes to the image's
    // palette.
    fillPaletteList(*list, image);
    return group;
}

void LayOutPixelDialog(QDialog& dialog, QLayout* top, QGroupBox* group)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

}  // namespace zelvora

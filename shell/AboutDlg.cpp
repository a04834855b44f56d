/*
 * Builds the About dialog: a picture from the program's resources beside a label with the build's
 * version text, above one OK button that accepts the dialog. The label is kept in version_ so
 * versionLabel() can read its text back.
 */
#include "shell/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace zelvora {

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Zelvora"));

    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/frame/zelvora.png")));
    version_ = new QLabel(versionLine(), this);
    version_->setObjectName(QStringLiteral("version"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Making OK the default button lets Enter close the dialog.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addWidget(version_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // The fixed size constraint sizes the dialog to its layout's size hint and stops the user from
    // resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString AboutDlg::versionLine()
{
    // A Linux executable carries no version resource: the numbers are the ones the
    // program was built with.
    char line[96];
    std::snprintf(line, sizeof line, "Zelvora  (version  %d.%d.%d.%d)", ZELVORA_VERSION_MAJOR,
                  ZELVORA_VERSION_MINOR, ZELVORA_VERSION_PATCH, ZELVORA_VERSION_TWEAK);
    return QString::fromLatin1(line);
}

}  // namespace zelvora

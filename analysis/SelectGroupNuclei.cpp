/*
 * Builds the group-selection instructions: the fixed text over a centred OK button. No size is
 * set, so the window takes the size its layout asks for.
 */
#include "analysis/SelectGroupNuclei.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvora {

const char* const SelectGroupNuclei::kCaption = "Selecting Nuclei for each group";
const char* const SelectGroupNuclei::kText =
    "Click:\tLEFT Button to select/deselect Group A nuclei\n"
    "\t\tor\n"
    "\tRIGHT Button to select/deselect Group B nuclei\n"
    "\t\tor\n"
    "\tLEFT Button Double Click (or CR) to end  the selection";

SelectGroupNuclei::SelectGroupNuclei(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(kCaption));
    setModal(true);

    auto* text = new QLabel(QString::fromLatin1(kText), this);
    // Plain text keeps the tabs and line breaks exactly as written, so the instructions line up in
    // columns and are never read as rich text.
    text->setTextFormat(Qt::PlainText);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Equal stretches on both sides centre OK, which as the default button also takes Enter.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

}  // namespace zelvora

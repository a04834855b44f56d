/*
 * Builds the modal question shown when nuclei lack a green positive spot. The message widget and
 * the question each span a three-column grid, with the three buttons in one row beneath them. The
 * caller reads the dialog's result and then autoDecrement() to tell the Auto button from OK. The
 * Reject button, Esc and the close box all give Rejected.
 */
#include "analysis/GreenThresholdTooHigh.h"

#include "analysis/SpotCheckMessage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace zelvora {

const char* const GreenThresholdTooHigh::kTitle = "Green Threshold too High!";
const char* const GreenThresholdTooHigh::kQuestion = "Decrease Green Threshold?";
const char* const GreenThresholdTooHigh::kAutoButton = "Auto decrementing Green Threshold";
const char* const GreenThresholdTooHigh::kOkButton = "OK";
const char* const GreenThresholdTooHigh::kRejectButton = "Reject these nuclei";

GreenThresholdTooHigh::GreenThresholdTooHigh(QWidget* parent, const QString& message)
    : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setModal(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeSpotCheckMessage(message, this), 0, 0, 1, 3);
    layout->addWidget(new QLabel(QString::fromLatin1(kQuestion), this), 1, 0, 1, 3);

    auto* autoButton = new QPushButton(QString::fromLatin1(kAutoButton), this);
    auto* ok = new QPushButton(QString::fromLatin1(kOkButton), this);
    auto* rejectButton = new QPushButton(QString::fromLatin1(kRejectButton), this);
    // OK is the default, so Enter accepts with autoDecrement() still false, which is the by-hand
    // choice.
    ok->setDefault(true);
    layout->addWidget(autoButton, 2, 0);
    layout->addWidget(ok, 2, 1);
    layout->addWidget(rejectButton, 2, 2);

    connect(autoButton, &QPushButton::clicked, this, [this] {
        // The flag is set before accept() ends the modal run, so it is already true when the
        // caller reads it after the run returns.
        autoDecrement_ = true;
        accept();
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(rejectButton, &QPushButton::clicked, this, &QDialog::reject);

    // 313 x 142 dialog units of its 8-point font, in pixels.
    resize(470, 231);
}

}  // namespace zelvora

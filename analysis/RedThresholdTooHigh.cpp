/*
 * Builds the modal question shown when nuclei lack a red positive spot, with four buttons in a
 * two-by-two grid under the message. Auto and Accept As Is each set their own flag before
 * accepting, the manual button accepts with neither flag set, and Reject rejects. The caller
 * checks the result first, then autoDecrement(), then acceptAsIs().
 */
#include "analysis/RedThresholdTooHigh.h"

#include "analysis/SpotCheckMessage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace zelvora {

const char* const RedThresholdTooHigh::kTitle = "Red Threshold too High!";
const char* const RedThresholdTooHigh::kAutoButton = "Auto decrementing Red Threshold";
const char* const RedThresholdTooHigh::kAcceptAsIsButton = "Accept As Is";
const char* const RedThresholdTooHigh::kManualButton = "Manually decrement Red Threshold";
const char* const RedThresholdTooHigh::kRejectButton = "Reject these nuclei";

RedThresholdTooHigh::RedThresholdTooHigh(QWidget* parent, const QString& message)
    : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setModal(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeSpotCheckMessage(message, this), 0, 0, 1, 2);

    auto* autoButton = new QPushButton(QString::fromLatin1(kAutoButton), this);
    auto* acceptAsIs = new QPushButton(QString::fromLatin1(kAcceptAsIsButton), this);
    auto* manual = new QPushButton(QString::fromLatin1(kManualButton), this);
    auto* rejectButton = new QPushButton(QString::fromLatin1(kRejectButton), this);
    // Manual lowering is the default, so Enter picks it.
    manual->setDefault(true);
    layout->addWidget(autoButton, 1, 0);
    layout->addWidget(acceptAsIs, 1, 1);
    layout->addWidget(manual, 2, 0);
    layout->addWidget(rejectButton, 2, 1);

    connect(autoButton, &QPushButton::clicked, this, [this] {
        autoDecrement_ = true;
        accept();
    });
    connect(acceptAsIs, &QPushButton::clicked, this, [this] {
        // Set before accept() so the caller can read it once the modal run returns; autoDecrement_
        // stays false on this path.
        acceptAsIs_ = true;
        accept();
    });
    connect(manual, &QPushButton::clicked, this, &QDialog::accept);
    connect(rejectButton, &QPushButton::clicked, this, &QDialog::reject);

    // 313 x 158 dialog units of its 8-point font, in pixels.
    resize(470, 257);
}

}  // namespace zelvora

/*
 * Builds the four picture help windows from one base dialog and picks one of them by topic. Each
 * subclass only passes its own caption, resource path and dialog-unit size to HelpPictureDialog.
 * That base lays out the picture over a centred OK button and sizes the window. MakeHelpDialog
 * maps a HelpTopic to a new window owned by the returned pointer. RunHelpDialog shows that window
 * modally through a DialogRunner and destroys it when it returns.
 */
#include "analysis/HelpDialogs.h"

#include "ui/DialogRunner.h"
#include "ui/DialogUnits.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zelvora {

const char* const DnaThresholdDlg::kCaption = "About DNA Threshold";
const char* const DnaThresholdDlg::kPicture = ":/help/help_dna_threshold.png";
const char* const HelpTopBottomMethod::kCaption = "About Top - Bottom Method";
const char* const HelpTopBottomMethod::kPicture = ":/help/help_top_bottom.png";
const char* const SpotAnalysisDlg::kCaption = "About Spot Analysis";
const char* const SpotAnalysisDlg::kPicture = ":/help/help_spot_analysis.png";
const char* const AboutColocalization::kCaption = "About Colocalization method:";
const char* const AboutColocalization::kPicture = ":/help/help_colocalization.png";

HelpPictureDialog::HelpPictureDialog(const char* caption, const char* picturePath, QSize dialogUnits,
                                     QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(caption));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("helpPicture"));
    picture_->setAlignment(Qt::AlignCenter);
    // A path missing from the resources gives a null pixmap. The label then stays empty and sets
    // no minimum size, so the window still opens.
    const QPixmap pixmap(QString::fromLatin1(picturePath));
    if (!pixmap.isNull()) {
        picture_->setPixmap(pixmap);
        picture_->setMinimumSize(pixmap.size());
    }
    // Stretch factor 1 gives the picture all spare height, which keeps the OK row at the bottom.
    layout->addWidget(picture_, 1);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Equal stretches on both sides of OK centre it in the row.
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The designed size, grown if this style needs more room round the picture.
    const QSize designed = DialogUnitsToPixels(dialogUnits);
    const QSize needed = sizeHint();
    // Width and height are each chosen on their own, so a style that needs more width but less
    // height grows only the width.
    resize(std::max(designed.width(), needed.width()), std::max(designed.height(), needed.height()));
}

DnaThresholdDlg::DnaThresholdDlg(QWidget* parent) : HelpPictureDialog(kCaption, kPicture, kDialogUnits, parent) {}

HelpTopBottomMethod::HelpTopBottomMethod(QWidget* parent)
    : HelpPictureDialog(kCaption, kPicture, kDialogUnits, parent)
{
}

SpotAnalysisDlg::SpotAnalysisDlg(QWidget* parent) : HelpPictureDialog(kCaption, kPicture, kDialogUnits, parent) {}

AboutColocalization::AboutColocalization(QWidget* parent)
    : HelpPictureDialog(kCaption, kPicture, kDialogUnits, parent)
{
}

std::unique_ptr<HelpPictureDialog> MakeHelpDialog(HelpTopic topic, QWidget* parent)
{
    switch (topic) {
    case HelpTopic::DnaThreshold:
        return std::make_unique<DnaThresholdDlg>(parent);
    case HelpTopic::TopBottomMethod:
        return std::make_unique<HelpTopBottomMethod>(parent);
    case HelpTopic::SpotAnalysis:
        return std::make_unique<SpotAnalysisDlg>(parent);
    case HelpTopic::Colocalization:
        return std::make_unique<AboutColocalization>(parent);
    }
    // Reached only for a value outside the four enumerators. The null result makes RunHelpDialog
    // return Rejected without showing anything.
    return nullptr;
}

int RunHelpDialog(DialogRunner& dialogs, HelpTopic topic, QWidget* parent)
{
    const std::unique_ptr<HelpPictureDialog> dialog = MakeHelpDialog(topic, parent);
    // The unique_ptr destroys the dialog when this returns, so the window never outlives the call.
    return dialog ? dialogs.runModal(*dialog) : int(QDialog::Rejected);
}

}  // namespace zelvora

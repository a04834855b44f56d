/*
 * Builds the Image Colors grid of probes against red, green and blue, and keeps the two probes on
 * different colours. Each row is an exclusive button group whose ids are the Control values, so
 * radio() can find a button by id across the three groups. The check boxes switch a probe row on
 * or off, and the colour handlers move the other probe off a colour that is already taken.
 * choice() reads the grid into an ImageColorsChoice. OnOK hands that choice to the engine's probe
 * colours and closes only when the result is unique.
 */
#include "analysis/ImageColors.h"

#include "core/AnalysisEngine.h"
#include "core/ProbeColors.h"
#include "core/UserPrompts.h"
#include "ui/DialogUnits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zelvora {

ImageColors::ImageColors(AnalysisEngine& engine, QWidget* parent) : QDialog(parent), engine_(engine)
{
    setWindowTitle(QStringLiteral("Image Colors"));
    setWindowModality(Qt::ApplicationModal);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Red"), this), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Green"), this), 0, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Blue"), this), 0, 3, Qt::AlignHCenter);

    // Puts heading in column 0 and one radio button per colour in columns 1 to 3, from red to
    // blue. A new QButtonGroup is exclusive, so a row holds at most one checked button.
    auto makeRow = [this, grid](int row, QWidget* heading, const int (&ids)[3]) {
        grid->addWidget(heading, row, 0);
        auto* group = new QButtonGroup(this);
        for (int c = 0; c < 3; ++c) {
            auto* button = new QRadioButton(this);
            group->addButton(button, ids[c]);
            grid->addWidget(button, row, c + 1, Qt::AlignHCenter);
        }
        return group;
    };
    dna_ = makeRow(1, new QLabel(QStringLiteral("DNA:"), this), {kDnaRed, kDnaGreen, kDnaBlue});
    telomereCheck_ = new QCheckBox(QStringLiteral("Telomere:"), this);
    telomere_ = makeRow(2, telomereCheck_, {kTelomereRed, kTelomereGreen, kTelomereBlue});
    centromereCheck_ = new QCheckBox(QStringLiteral("Centromere:"), this);
    centromere_ = makeRow(3, centromereCheck_, {kCentromereRed, kCentromereGreen, kCentromereBlue});

    // The DNA stain is always the blue byte and a probe is red or green: these
    // buttons never take a click.
    for (int id : {kDnaRed, kDnaGreen, kDnaBlue, kTelomereBlue, kCentromereBlue})
        radio(id)->setEnabled(false);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok_ = ok;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &ImageColors::OnOK);
    connect(telomereCheck_, &QCheckBox::clicked, this, &ImageColors::OnTelomereCheck);
    connect(centromereCheck_, &QCheckBox::clicked, this, &ImageColors::OnCentromereCheck);
    connect(radio(kCentromereRed), &QRadioButton::clicked, this, &ImageColors::OnCentromereRed);
    connect(radio(kCentromereGreen), &QRadioButton::clicked, this, &ImageColors::OnCentromereGreen);
    connect(radio(kTelomereRed), &QRadioButton::clicked, this, &ImageColors::OnTelomereRed);
    connect(radio(kTelomereGreen), &QRadioButton::clicked, this, &ImageColors::OnTelomereGreen);

    // The start state is DNA blue, centromere red, telomere green, with both probes on. Setting
    // the check boxes from code emits no clicked signal, so the row handlers do not run here.
    select(kDnaBlue);
    select(kCentromereRed);
    select(kTelomereGreen);
    centromereCheck_->setChecked(true);
    telomereCheck_->setChecked(true);

    // 192 x 110 dialog units of its 8-point font, grown if this style needs more room.
    const QSize designed = DialogUnitsToPixels(kDialogUnits);
    const QSize needed = sizeHint();
    resize(std::max(designed.width(), needed.width()), std::max(designed.height(), needed.height()));
}

QRadioButton* ImageColors::radio(int id) const
{
    // Ids are unique across the groups, so the first group that holds id decides. An id that
    // belongs to no radio button, such as a check-box id, gives null.
    for (QButtonGroup* group : {dna_, telomere_, centromere_}) {
        if (QAbstractButton* b = group->button(id))
            return static_cast<QRadioButton*>(b);
    }
    return nullptr;
}

QCheckBox* ImageColors::check(int id) const
{
    // Only the two check-box ids map to a box; every other id gives null.
    return id == kTelomereCheck ? telomereCheck_ : id == kCentromereCheck ? centromereCheck_ : nullptr;
}

void ImageColors::select(int id)
{
    // id must name a radio button, because the null that radio() returns for any other id is not
    // checked.
    radio(id)->setChecked(true);
}

void ImageColors::clearRow(QButtonGroup* row)
{
    // An exclusive group will not let its last checked button go.
    row->setExclusive(false);
    for (QAbstractButton* b : row->buttons())
        b->setChecked(false);
    row->setExclusive(true);
}

void ImageColors::OnTelomereCheck()
{
    // The row is cleared whether the box goes on or off, so a probe switched back on starts with
    // no colour until one is clicked.
    clearRow(telomere_);
    const bool on = telomereCheck_->isChecked();
    radio(kTelomereRed)->setEnabled(on);
    radio(kTelomereGreen)->setEnabled(on);
}

void ImageColors::OnCentromereCheck()
{
    clearRow(centromere_);
    const bool on = centromereCheck_->isChecked();
    radio(kCentromereRed)->setEnabled(on);
    radio(kCentromereGreen)->setEnabled(on);
}

// Choosing a colour for one probe moves the other probe off that colour.
void ImageColors::OnCentromereRed()
{
    // Acts only while this probe is red and the telomere is switched on and also red. A
    // switched-off telomere has a cleared row, so it is left alone.
    if (radio(kCentromereRed)->isChecked() && telomereCheck_->isChecked() && radio(kTelomereRed)->isChecked())
        select(kTelomereGreen);
}

void ImageColors::OnCentromereGreen()
{
    // Example: centromere red, telomere green. Clicking centromere green finds both on green and
    // moves the telomere to red, so the two stay distinct.
    if (radio(kCentromereGreen)->isChecked() && telomereCheck_->isChecked() &&
        radio(kTelomereGreen)->isChecked())
        select(kTelomereRed);
}

void ImageColors::OnTelomereRed()
{
    if (radio(kTelomereRed)->isChecked() && centromereCheck_->isChecked() &&
        radio(kCentromereRed)->isChecked())
        select(kCentromereGreen);
}

void ImageColors::OnTelomereGreen()
{
    if (radio(kTelomereGreen)->isChecked() && centromereCheck_->isChecked() &&
        radio(kCentromereGreen)->isChecked())
        select(kCentromereRed);
}

ImageColorsChoice ImageColors::choice() const
{
    auto row = [](const QCheckBox* box, const QButtonGroup* group, int red, int green) {
        // checkedId() is -1 when no button in the row is checked, as after clearRow, and that
        // reads as ProbeColor::None.
        const int selected = group->checkedId();
        return ProbeChoice{box->isChecked(), selected == red     ? ProbeColor::Red
                                             : selected == green ? ProbeColor::Green
                                                                 : ProbeColor::None};
    };
    // The braces fill ImageColorsChoice in member order: centromere first, then telomere.
    return {row(centromereCheck_, centromere_, kCentromereRed, kCentromereGreen),
            row(telomereCheck_, telomere_, kTelomereRed, kTelomereGreen)};
}

void ImageColors::OnOK()
{
    // The roles are put into the analysis even when refused: it reads what the last
    // OK computed until a choice is accepted.
    if (!engine_.probeColors().Apply(choice()).unique()) {
        engine_.prompts().messageBox(QStringLiteral("R,G chosen is not unquie.  Please modify!"),
                                     QStringLiteral("Zelvora"), UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
        return;
    }
    // Calls the base class explicitly. The accept() override below calls OnOK, so an unqualified
    // accept() here would loop.
    QDialog::accept();
}

void ImageColors::accept()
{
    // Enter and the OK button both validate first.
    OnOK();
}

}  // namespace zelvora

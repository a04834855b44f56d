/*
 * Builds the hollow-nucleus notice: five wrapped explanatory texts in a column, then a bottom row
 * with a drawn face, the rejection text and OK. smilingFace paints the 32 by 32 picture at run
 * time, so the notice needs no image resource.
 */
#include "analysis/RejectNucleiWarning.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvora {

const char* const RejectNucleiWarning::kTitle = "About Selecting Nuclei";
const char* const RejectNucleiWarning::kTexts[5] = {
    "Error: Nuclei selected appears to be hollow !",
    "Either empty nuclei or donut hole within a nuclei is selected.",
    "To select a nuclei, user is required to click a location inside the nuclei.\nThe program "
    "identify the nuclei by looking left and right to find the closest vertex. ",
    "It is possible to mistake the donut hole as the intended nuclei if donut hole exists.  \nSuch "
    "case happens when user clicks at a location in a regeion marked ",
    "To correct the situation, unselect the nuclei (if needed),\nthen clicks at a location that is "
    "outside the vicinity of the donut hole."};
const char* const RejectNucleiWarning::kRejectedText = "This nuclei will be rejected!";

RejectNucleiWarning::RejectNucleiWarning(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    // Word wrap lets each text fold to the dialog's width, while the explicit newlines in kTexts
    // still force line breaks.
    for (const char* text : kTexts) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setWordWrap(true);
        layout->addWidget(label);
        layout->addSpacing(8);
    }
    // The stretch pushes the bottom row to the foot of the window when the window is taller than
    // the texts need.
    layout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("smilingFace"));
    picture->setPixmap(smilingFace());
    picture->setFixedSize(32, 32);
    bottom->addWidget(picture);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QString::fromLatin1(kRejectedText), this));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(ok);
    layout->addLayout(bottom);

    // 320 x 356 dialog units of its 8-point font, in pixels.
    resize(480, 578);
}

QPixmap RejectNucleiWarning::smilingFace()
{
    QPixmap face(32, 32);
    // The transparent fill keeps the corners outside the disc see-through.
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(255, 220, 0));
    // The disc runs from 1.5 to 30.5. The 1.5-pixel pen reaches 0.75 beyond that, to 31.25, which
    // is still inside the 32-pixel pixmap.
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    // The eye centres at x 11.5 and 20.5 sit 4.5 on either side of the face centre at 16.
    p.drawEllipse(QRectF(9.5, 9.5, 4, 5));
    p.drawEllipse(QRectF(18.5, 9.5, 4, 5));
    QPainterPath smile;
    smile.moveTo(8.5, 18.5);
    // The end points are symmetric about x 16. At the middle of the curve, y is 0.25 times 18.5
    // plus 0.5 times 27.5 plus 0.25 times 18.5, which is 23, the lowest point of the smile.
    smile.quadTo(16, 27.5, 23.5, 18.5);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);
    return face;
}

}  // namespace zelvora

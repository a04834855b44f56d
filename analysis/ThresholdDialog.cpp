#include "analysis/ThresholdDialog.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelvora {

const char* const ThresholdDialog::kProceedButton = "Proceed";
const char* const ThresholdDialog::kOrText = "or.";

namespace {

QLabel* pictureLabel(const QPixmap& picture, const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(picture);
    label->setFixedSize(ThresholdDialog::kPictureSize, ThresholdDialog::kPictureSize);
    return label;
}

// One key cap of the arrow-key picture, with its arrow pointing up (angle 0), right
// (90), down (180) or left (270); a marked key is the one the dialog means.
void drawKey(QPainter& p, const QRectF& key, qreal angle, bool marked)
{
    QLinearGradient face(key.topLeft(), key.bottomLeft());
    face.setColorAt(0.0, marked ? QColor(250, 250, 250) : QColor(236, 236, 236));
    face.setColorAt(1.0, marked ? QColor(200, 200, 205) : QColor(214, 214, 214));
    p.setPen(QPen(marked ? QColor(40, 40, 40) : QColor(150, 150, 150), 1.0));
    p.setBrush(face);
    p.drawRoundedRect(key, 2.5, 2.5);

    // An arrow: a triangle on a short shaft, drawn pointing up and turned.
    p.save();
    p.translate(key.center());
    p.rotate(angle);
    QPainterPath arrow;
    arrow.moveTo(0, -5.5);
    arrow.lineTo(5, 0.5);
    arrow.lineTo(1.6, 0.5);
    arrow.lineTo(1.6, 5.5);
    arrow.lineTo(-1.6, 5.5);
    arrow.lineTo(-1.6, 0.5);
    arrow.lineTo(-5, 0.5);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(marked ? QColor(0, 0, 160) : QColor(175, 175, 175));
    p.drawPath(arrow);
    p.restore();
}

}  // namespace

ThresholdDialog::ThresholdDialog(QWidget* parent, const char* caption, const QString& acceptText,
                                 const char* changeText, int firstNumber)
    : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(caption));
    setModal(true);
    // Wide enough for the caption and the title bar's buttons: a window manager cuts
    // a longer title short, and these captions say what is being set.
    QFont titleFont = font();
    titleFont.setBold(true);
    setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 120);

    lines_ = new QGridLayout;
    const int firstRow = firstNumber > 0 ? firstNumber - 1 : 0;
    if (firstNumber > 0) {
        lines_->addWidget(new QLabel(QString::number(firstNumber) + QLatin1Char('.'), this), firstRow, 0);
        lines_->addWidget(new QLabel(QString::number(firstNumber + 1) + QLatin1Char('.'), this), firstRow + 1, 0);
    }

    // Both radios share this parent and nothing else: they form one exclusive group.
    accept_ = new QRadioButton(acceptText, this);
    accept_->setChecked(true);
    lines_->addWidget(accept_, firstRow, 1, 1, 4);

    change_ = new QRadioButton(QString::fromLatin1(changeText), this);
    lines_->addWidget(change_, firstRow + 1, 1);
    lines_->addWidget(pictureLabel(computerMouse(), "computerMouse", this), firstRow + 1, 2);
    lines_->addWidget(new QLabel(QString::fromLatin1(kOrText), this), firstRow + 1, 3);
    lines_->addWidget(pictureLabel(arrowKeys(), "arrowKeys", this), firstRow + 1, 4);
    lines_->setColumnStretch(5, 1);

    proceed_ = new QPushButton(QString::fromLatin1(kProceedButton), this);
    proceed_->setDefault(true);
    connect(proceed_, &QPushButton::clicked, this, [this] { OnOK(); });
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    buttons_->addWidget(proceed_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lines_);
    layout->addSpacing(8);
    layout->addLayout(buttons_);
}

void ThresholdDialog::OnOK()
{
    if (accept_->isChecked())
        accept();
    else
        reject();
}

QPixmap ThresholdDialog::computerMouse()
{
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // The cable leaves the top of the mouse and curls away.
    QPainterPath cable;
    cable.moveTo(24, 9);
    cable.cubicTo(24, 3, 31, 6, 33, 1);
    p.setPen(QPen(QColor(60, 60, 60), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);

    // The body: a rounded shell, lit from the left.
    const QRectF body(12.5, 8.5, 23, 37);
    QLinearGradient shell(body.topLeft(), body.topRight());
    shell.setColorAt(0.0, QColor(255, 255, 255));
    shell.setColorAt(1.0, QColor(190, 192, 198));
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(shell);
    p.drawRoundedRect(body, 11.5, 12);

    // The two buttons: a seam down the middle and one across the shell.
    p.setPen(QPen(QColor(70, 70, 70), 1.0));
    p.drawLine(QPointF(24, 9), QPointF(24, 23));
    p.drawLine(QPointF(13, 23), QPointF(35, 23));

    // The wheel between the buttons, with its grip ridges.
    const QRectF wheel(21, 11, 6, 10);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(QColor(55, 55, 60));
    p.drawRoundedRect(wheel, 2.5, 2.5);
    p.setPen(QPen(QColor(170, 170, 175), 1.0));
    for (const qreal y : {13.5, 16.0, 18.5})
        p.drawLine(QPointF(22.5, y), QPointF(25.5, y));

    // Small arrows beside the wheel: it rolls up and down.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 160));
    QPainterPath up;
    up.moveTo(31, 11);
    up.lineTo(34, 15);
    up.lineTo(28, 15);
    up.closeSubpath();
    QPainterPath down;
    down.moveTo(31, 21);
    down.lineTo(34, 17);
    down.lineTo(28, 17);
    down.closeSubpath();
    p.drawPath(up);
    p.drawPath(down);
    return picture;
}

QPixmap ThresholdDialog::arrowKeys()
{
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // The arrow-key block of a keyboard: Up above Down, Left and Right beside Down.
    constexpr qreal kKey = 15.0;
    constexpr qreal kTop = 7.5;
    drawKey(p, QRectF(16.5, kTop, kKey, kKey), 0, true);
    drawKey(p, QRectF(0.5, kTop + kKey + 1.5, kKey, kKey), 270, false);
    drawKey(p, QRectF(16.5, kTop + kKey + 1.5, kKey, kKey), 180, true);
    drawKey(p, QRectF(32.5, kTop + kKey + 1.5, kKey, kKey), 90, false);
    return picture;
}

}  // namespace zelvora

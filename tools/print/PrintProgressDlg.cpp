#include "tools/print/PrintProgressDlg.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace zelvora {

namespace {

// The window is laid out in dialog units of its font: a quarter of the average
// character width across, an eighth of the character height down.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics metrics(font);
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        baseX_ = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
        baseY_ = metrics.height();
    }
    [[nodiscard]] QRect rect(int x, int y, int width, int height) const
    {
        return {x * baseX_ / 4, y * baseY_ / 8, width * baseX_ / 4, height * baseY_ / 8};
    }

private:
    int baseX_ = 6;
    int baseY_ = 13;
};

const QColor kBarBackground(0, 0, 238);
const QColor kBarHatch(170, 170, 170);

}  // namespace

PrintProgressBar::PrintProgressBar(QWidget* parent) : QWidget(parent) {}

void PrintProgressBar::setPercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent <= percent_)
        return;
    percent_ = percent;
    // Shown at once: the job keeps the event loop waiting until its next step.
    repaint();
}

QRect PrintProgressBar::barRect(int percent) const
{
    // The inside of the black frame; the bar starts at its left edge.
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    QRect bar = inside;
    bar.setWidth(inside.width() * std::clamp(percent, 0, 100) / 100);
    return bar;
}

void PrintProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect bar = barRect(percent_);
    if (bar.isEmpty())
        return;
    // The gaps of the hatch show the blue underneath.
    painter.fillRect(bar, kBarBackground);
    painter.fillRect(bar, QBrush(kBarHatch, Qt::DiagCrossPattern));
}

PrintProgressDlg::PrintProgressDlg(const QString& path, std::function<void()> onCancel, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), onCancel_(std::move(onCancel))
{
    setWindowTitle(QStringLiteral("Please wait"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose, false);
    const DialogUnits units(font());
    setFixedSize(units.rect(0, 0, 186, 79).size());

    auto* label = new QLabel(QStringLiteral("Printing..."), this);
    label->setGeometry(units.rect(7, 7, 30, 8));
    label->adjustSize();
    fileLine_ = new QLabel(path, this);
    fileLine_->setGeometry(units.rect(7, 19, 172, 8));
    fileLine_->setTextFormat(Qt::PlainText);
    bar_ = new PrintProgressBar(this);
    bar_->setGeometry(units.rect(7, 38, 172, 11));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setGeometry(units.rect(129, 58, 50, 14));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &PrintProgressDlg::reject);
    cancel_->setFocus();
}

void PrintProgressDlg::reject()
{
    if (std::function<void()> cancel = std::exchange(onCancel_, {}))
        cancel();
    hide();
    deleteLater();
}

void PrintProgressDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

}  // namespace zelvora

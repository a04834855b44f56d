#include "analysis/Statistic.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace zelvora {

const char* const Statistic::kCaption = "Statistic Summary";
const char* const Statistic::kMethodLabel = "Method:";
const char* const Statistic::kOkButton = "OK";
const std::array<const char*, kMethodCount> Statistic::kMethodItems = {
    "  1. top  5 - bottom20",
    "  2. top  5 - bottom40",
    "  3. top20 - bottom20",
    "  4. top20 - bottom40",
    "  5. top40 - bottom40",
    "  6. spot_analysis by intensity",
    "  7. spot_analysis by area",
    "  8. spot_analysis by integral",
    "  9. colocalization Area view",
    " 10. colocalization Red view",
    " 11. colocalization Green view",
};

namespace {

// The window is laid out in dialog units of its font, as such windows are designed:
// a horizontal unit is a quarter of the font's average character width, a vertical
// unit an eighth of its height. The proportions then hold for any font and screen.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics metrics(font);
        const int alphabet =
            metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        baseX_ = std::max(1, (alphabet / 26 + 1) / 2);
        baseY_ = std::max(1, metrics.height());
    }
    [[nodiscard]] int x(int units) const { return (units * baseX_ + 2) / 4; }
    [[nodiscard]] int y(int units) const { return (units * baseY_ + 4) / 8; }

private:
    int baseX_ = 6;
    int baseY_ = 13;
};

// Left edges of the grid's columns and the right edge of the last one.
constexpr std::array<int, kStatisticColumns + 1> kColumnEdges = {8, 96, 181, 254, 312, 370, 428, 485};
constexpr int kFirstRowY = 25;
// Rows 0 to 14 are 11 units apart, the rest 12.
constexpr int kTightRows = 15;
constexpr int kTightPitch = 11;
constexpr int kPitch = 12;
constexpr int kWidth = 495;
constexpr int kHeight = 459;
constexpr int kLeft = 500;
constexpr int kTop = 20;

}  // namespace

Statistic::Statistic(Method method, QWidget* parent) : QDialog(parent), method_(method)
{
    setWindowTitle(QString::fromLatin1(kCaption));
    setModal(false);
    const DialogUnits du(font());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(du.x(kColumnEdges[0]), du.y(6), du.x(kWidth - kColumnEdges.back()), du.y(10));
    outer->setSpacing(0);

    // "Method:" at 109, the combo at 164 (166 wide), "OK" at 364 (33 x 14).
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addSpacing(du.x(109 - kColumnEdges[0]));
    auto* label = new QLabel(QString::fromLatin1(kMethodLabel), this);
    label->setMinimumWidth(du.x(30));
    top->addWidget(label);
    top->addSpacing(du.x(164 - 109 - 30));
    combo_ = new QComboBox(this);
    for (const char* item : kMethodItems)
        combo_->addItem(QString::fromLatin1(item));
    combo_->setMinimumWidth(du.x(166));
    combo_->setMaxVisibleItems(kMethodCount);
    top->addWidget(combo_);
    top->addSpacing(du.x(364 - 164 - 166));
    ok_ = new QPushButton(QString::fromLatin1(kOkButton), this);
    ok_->setAutoDefault(false);
    ok_->setMinimumSize(du.x(33), du.y(14));
    top->addWidget(ok_);
    top->addStretch(1);
    outer->addLayout(top);
    outer->addSpacing(std::max(0, du.y(kFirstRowY - 6) - std::max(combo_->sizeHint().height(), du.y(14))));

    // The grid: each column as wide as the distance to the next one's left edge, so
    // the columns line up as designed; a text wider than that (the font may be wider
    // than the one the window was designed for) widens its column rather than being
    // cut.
    auto* table = new QGridLayout;
    table->setHorizontalSpacing(0);
    table->setVerticalSpacing(0);
    for (int c = 0; c < kStatisticColumns; ++c)
        table->setColumnMinimumWidth(c, du.x(kColumnEdges[c + 1] - kColumnEdges[c]));
    for (int r = 0; r < kStatisticRows; ++r) {
        table->setRowMinimumHeight(r, du.y(r < kTightRows - 1 ? kTightPitch : kPitch));
        for (int c = 0; c < kStatisticColumns; ++c) {
            auto* text = new QLabel(this);
            text->setTextFormat(Qt::PlainText);
            text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // A text that fills its column still stands apart from the next one.
            text->setContentsMargins(0, 0, du.x(2), 0);
            text->setObjectName(QStringLiteral("cell_%1_%2").arg(r).arg(c));
            table->addWidget(text, r, c);
            cells_[r][c] = text;
        }
    }
    outer->addLayout(table);
    outer->addStretch(1);

    setMethod(method_);
    connect(combo_, &QComboBox::currentIndexChanged, this, &Statistic::OnSelchangeMethod);
    connect(ok_, &QPushButton::clicked, this, &Statistic::OnOkButton);

    resize(du.x(kWidth), du.y(kHeight));
    // Where it was designed to appear on the screen, kept on the screen.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = sizeHint().expandedTo(QSize(du.x(kWidth), du.y(kHeight)));
        const int x = std::max(area.left(), std::min(area.left() + du.x(kLeft), area.right() - size.width()));
        const int y = std::max(area.top(), std::min(area.top() + du.y(kTop), area.bottom() - size.height()));
        move(x, y);
    }
}

void Statistic::setMethod(Method method)
{
    method_ = method;
    const QSignalBlocker quiet(combo_);
    combo_->setCurrentIndex(isMethod(method) ? indexOf(method) : -1);
}

void Statistic::takeBackChoice()
{
    setMethod(shownBeforeChoice_);
}

void Statistic::setGrid(const StatisticGrid& grid)
{
    for (int r = 0; r < kStatisticRows; ++r)
        for (int c = 0; c < kStatisticColumns; ++c)
            cells_[r][c]->setText(grid[r][c]);
}

StatisticGrid Statistic::grid() const
{
    StatisticGrid texts;
    for (int r = 0; r < kStatisticRows; ++r)
        for (int c = 0; c < kStatisticColumns; ++c)
            texts[r][c] = cells_[r][c]->text();
    return texts;
}

QLabel* Statistic::cell(int row, int column) const
{
    if (row < 0 || row >= kStatisticRows || column < 0 || column >= kStatisticColumns)
        return nullptr;
    return cells_[row][column];
}

void Statistic::OnOkButton()
{
    hide();
}

void Statistic::OnSelchangeMethod(int index)
{
    const std::optional<Method> chosen = methodAt(index);
    if (!chosen)
        return;  // no item
    shownBeforeChoice_ = method_;
    method_ = *chosen;
    emit methodChosen(*chosen);
}

void Statistic::keyPressEvent(QKeyEvent* event)
{
    // Enter ends the window as Esc does: it hides, whatever has the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Statistic::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    keepOnScreen();
}

void Statistic::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (isVisible())
        keepOnScreen();
}

void Statistic::keepOnScreen()
{
    const QScreen* screen = this->screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    // The right and bottom edges onto the screen, but never the top left off it.
    const int dx = std::max(area.left() - frame.left(), std::min(0, area.right() - frame.right()));
    const int dy = std::max(area.top() - frame.top(), std::min(0, area.bottom() - frame.bottom()));
    if (dx != 0 || dy != 0)
        move(pos() + QPoint(dx, dy));
}

}  // namespace zelvora

// The Statistic Summary window: caption, combo items, what hides it, the texts it
// shows and how its columns line up. It shows texts and reports a chosen method;
// nothing in it computes.

#include "analysis/Statistic.h"

#include "tests/support/GuiTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace zelvora {
namespace {

class StatisticTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureApplication(); }

    // Sends a press and then a release, as a real keystroke does, each delivered synchronously.
    static void key(QWidget* target, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    // A grid whose every cell differs, with texts a label could mistake or trim.
    static StatisticGrid distinctGrid()
    {
        // Each cell gets a text naming its row and column, so a text shown in the wrong cell fails
        // the comparison; a few cells are then overwritten with harder texts.
        StatisticGrid grid;
        for (int r = 0; r < kStatisticRows; ++r)
            for (int c = 0; c < kStatisticColumns; ++c)
                grid[r][c] = QStringLiteral("r%1c%2").arg(r).arg(c);
        grid[0][0] = QStringLiteral("Group A:");
        grid[1][1] = QStringLiteral("  0.50+/-  0.01");  // leading blanks
        grid[2][2] = QStringLiteral("<b>inf</b>");        // no markup
        grid[3][3] = QStringLiteral("&Red");               // no mnemonic
        grid[4][4] = QStringLiteral("-nan+/-   inf");
        // Exactly kStatisticCellChars characters, the full width the grid allows in a cell.
        grid[5][5] = QString(kStatisticCellChars, QLatin1Char('9'));
        // An empty cell among filled ones must also come back empty.
        grid[6][6] = QString();
        grid[35][6] = QStringLiteral("last");
        return grid;
    }
};

TEST_F(StatisticTest, IsAHiddenModelessWindowWithItsCaptionLabelAndMethods)
{
    // The method passed in selects the combo item; the window starts hidden and is not modal.
    Statistic window(Method::SpotIntegral);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Statistic Summary"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.okButton()->text(), QStringLiteral("OK"));
    std::vector<QString> labels;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            labels.push_back(label->text());
    // Before any grid is set, the only label with text is the combo's caption.
    EXPECT_THAT(labels, ::testing::ElementsAre(QStringLiteral("Method:")));

    const std::vector<QString> expected = {
        QStringLiteral("  1. top  5 - bottom20"),          QStringLiteral("  2. top  5 - bottom40"),
        QStringLiteral("  3. top20 - bottom20"),           QStringLiteral("  4. top20 - bottom40"),
        QStringLiteral("  5. top40 - bottom40"),           QStringLiteral("  6. spot_analysis by intensity"),
        QStringLiteral("  7. spot_analysis by area"),      QStringLiteral("  8. spot_analysis by integral"),
        QStringLiteral("  9. colocalization Area view"),   QStringLiteral(" 10. colocalization Red view"),
        QStringLiteral(" 11. colocalization Green view")};
    std::vector<QString> items;
    for (int i = 0; i < window.methodCombo()->count(); ++i)
        items.push_back(window.methodCombo()->itemText(i));
    EXPECT_EQ(items, expected);
    // Index 7 is the eighth item, "spot_analysis by integral", matching SpotIntegral.
    EXPECT_EQ(window.methodCombo()->currentIndex(), 7);
    EXPECT_EQ(window.method(), Method::SpotIntegral);

    // Every cell starts empty.
    for (int r = 0; r < kStatisticRows; ++r)
        for (int c = 0; c < kStatisticColumns; ++c)
            ASSERT_TRUE(window.cell(r, c)->text().isEmpty()) << r << "," << c;
    // cell() returns nullptr one past either bound.
    EXPECT_EQ(window.cell(kStatisticRows, 0), nullptr);
    EXPECT_EQ(window.cell(0, kStatisticColumns), nullptr);
}

TEST_F(StatisticTest, ShowsEveryCellsTextExactly)
{
    Statistic window(Method::Top5Bot20);
    const StatisticGrid grid = distinctGrid();
    window.setGrid(grid);
    for (int r = 0; r < kStatisticRows; ++r)
        for (int c = 0; c < kStatisticColumns; ++c) {
            const QLabel* cell = window.cell(r, c);
            ASSERT_EQ(cell->text(), grid[r][c]) << r << "," << c;
            // Plain text, so "<b>inf</b>" and "&Red" show literally rather than as bold text or a
            // mnemonic.
            EXPECT_EQ(cell->textFormat(), Qt::PlainText);
            EXPECT_TRUE(cell->alignment() & Qt::AlignLeft);
        }
    EXPECT_EQ(window.grid(), grid);

    // A new grid replaces every text, emptied ones included.
    StatisticGrid empty;
    empty[12][1] = QStringLiteral("Ratio Summary:");
    // setGrid replaces every cell, so the cells filled by the distinct grid become empty again.
    window.setGrid(empty);
    EXPECT_EQ(window.grid(), empty);
}

TEST_F(StatisticTest, OkEnterEscAndTheCloseBoxHideItAndKeepItsTexts)
{
    Statistic window(Method::Top5Bot20);
    const StatisticGrid grid = distinctGrid();
    window.setGrid(grid);
    // Return goes to the focused-looking combo and keypad Enter to the window itself. Each way
    // only hides the window, which is shown again on the next pass.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"OK", [&] { window.okButton()->click(); }},
        {"Enter", [&] { key(window.methodCombo(), Qt::Key_Return); }},
        {"keypad Enter", [&] { key(&window, Qt::Key_Enter); }},
        {"Esc", [&] { key(window.methodCombo(), Qt::Key_Escape); }},
        {"close box", [&] { window.close(); }},
    };
    for (const auto& [name, hide] : ways) {
        window.show();
        ASSERT_TRUE(window.isVisible()) << name;
        hide();
        EXPECT_FALSE(window.isVisible()) << name;
        EXPECT_EQ(window.grid(), grid) << name;
        EXPECT_EQ(window.method(), Method::Top5Bot20) << name;
    }
}

TEST_F(StatisticTest, ReportsAMethodOnlyWhenTheUserChoosesOne)
{
    using enum Method;
    Statistic window(Top20Bot20);
    std::vector<Method> chosen;
    QObject::connect(&window, &Statistic::methodChosen, [&](Method m) { chosen.push_back(m); });

    // setMethod moves the combo (ColocalRedView to index 9) without emitting methodChosen, even
    // when the method is already current.
    window.setMethod(ColocalRedView);
    EXPECT_EQ(window.methodCombo()->currentIndex(), 9);
    EXPECT_EQ(window.method(), ColocalRedView);
    window.setMethod(ColocalRedView);
    EXPECT_TRUE(chosen.empty());

    // The user steps down and up the list.
    key(window.methodCombo(), Qt::Key_Down);
    key(window.methodCombo(), Qt::Key_Up);
    key(window.methodCombo(), Qt::Key_Up);
    EXPECT_THAT(chosen, ::testing::ElementsAre(ColocalGreenView, ColocalRedView, ColocalAreaView));
    EXPECT_EQ(window.method(), ColocalAreaView);

    // A method outside the list shows none and reports nothing.
    window.setMethod(static_cast<Method>(11));
    EXPECT_EQ(window.methodCombo()->currentIndex(), -1);
    EXPECT_EQ(chosen.size(), 3u);
}

TEST_F(StatisticTest, EachItemStandsForItsMethodBothWays)
{
    using enum Method;
    const std::pair<Method, const char*> items[] = {
        {Top5Bot20, "  1. top  5 - bottom20"},
        {Top5Bot40, "  2. top  5 - bottom40"},
        {Top20Bot20, "  3. top20 - bottom20"},
        {Top20Bot40, "  4. top20 - bottom40"},
        {Top40Bot40, "  5. top40 - bottom40"},
        {SpotIntensity, "  6. spot_analysis by intensity"},
        {SpotArea, "  7. spot_analysis by area"},
        {SpotIntegral, "  8. spot_analysis by integral"},
        {ColocalAreaView, "  9. colocalization Area view"},
        {ColocalRedView, " 10. colocalization Red view"},
        {ColocalGreenView, " 11. colocalization Green view"},
    };
    Statistic window(Top5Bot20);
    std::vector<Method> chosen;
    QObject::connect(&window, &Statistic::methodChosen, [&](Method m) { chosen.push_back(m); });
    for (const auto& [method, text] : items) {
        SCOPED_TRACE(text);
        // Shown: the method's item.
        window.setMethod(method);
        EXPECT_EQ(window.methodCombo()->currentText(), QString::fromLatin1(text));
        // Chosen by the user, coming from another item: that item's method, reported once.
        window.setMethod(method == Top5Bot20 ? ColocalGreenView : Top5Bot20);
        chosen.clear();
        // Setting the combo's index directly, unlike setMethod, reports the method.
        window.methodCombo()->setCurrentIndex(window.methodCombo()->findText(QString::fromLatin1(text)));
        EXPECT_THAT(chosen, ::testing::ElementsAre(method));
        EXPECT_EQ(window.method(), method);
    }
}

TEST_F(StatisticTest, ColumnsLineUpInTheDesignedProportionsAndWideTextsAreNotCut)
{
    Statistic window(Method::Top5Bot20);
    StatisticGrid grid;
    for (int r = 0; r < kStatisticRows; ++r)
        for (int c = 0; c < kStatisticColumns; ++c)
            grid[r][c] = QStringLiteral("1");
    // Every cell holds the same short text, so column positions come from the layout's proportions
    // rather than from text widths.
    window.setGrid(grid);
    window.show();
    QCoreApplication::processEvents();

    // Column left edges at 8, 96, 181, 254, 312, 370, 428 dialog units.
    const int edges[] = {8, 96, 181, 254, 312, 370, 428};
    // Distance between the left edges of the first and last columns, used to turn each column's
    // position into a fraction.
    const double span = window.cell(0, 6)->x() - window.cell(0, 0)->x();
    ASSERT_GT(span, 0);
    for (int c = 0; c < kStatisticColumns; ++c) {
        for (int r = 1; r < kStatisticRows; ++r)
            ASSERT_EQ(window.cell(r, c)->x(), window.cell(0, c)->x()) << r << "," << c;
        const double share = (window.cell(0, c)->x() - window.cell(0, 0)->x()) / span;
        // The expected share is (edge - 8) / 420, where 420 = 428 - 8. Column 1 gives 88 / 420 =
        // 0.2095, and the measured share may differ by 0.02.
        EXPECT_NEAR(share, (edges[c] - 8) / 420.0, 0.02) << c;
    }
    // Rows go down in order, the last one inside the window; rows 15 on are a
    // little further apart than the first fifteen.
    for (int r = 1; r < kStatisticRows; ++r)
        ASSERT_GT(window.cell(r, 0)->y(), window.cell(r - 1, 0)->y()) << r;
    const QLabel* last = window.cell(kStatisticRows - 1, 0);
    EXPECT_LE(last->y() + last->height(), window.height());
    // The step between rows 15 and 16 must be at least the step between rows 1 and 2.
    EXPECT_GE(window.cell(16, 0)->y() - window.cell(15, 0)->y(), window.cell(2, 0)->y() - window.cell(1, 0)->y());

    // A text wider than its column widens the column; every column stays aligned.
    grid[20][1] = QStringLiteral("(1000000.00,1000000.00,1000000)");
    window.setGrid(grid);
    window.layout()->activate();
    QCoreApplication::processEvents();
    const QLabel* wide = window.cell(20, 1);
    EXPECT_GE(wide->width(), wide->fontMetrics().horizontalAdvance(wide->text()));
    // The wide text must end before column 2 starts, so the column grew instead of overlapping its
    // neighbour.
    EXPECT_LE(wide->x() + wide->fontMetrics().horizontalAdvance(wide->text()), window.cell(20, 2)->x());
    for (int c = 0; c < kStatisticColumns; ++c)
        for (int r = 1; r < kStatisticRows; ++r)
            ASSERT_EQ(window.cell(r, c)->x(), window.cell(0, c)->x()) << r << "," << c;
}

}  // namespace
}  // namespace zelvora

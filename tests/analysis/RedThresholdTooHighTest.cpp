/*
 * Tests the RedThresholdTooHigh dialog on its own, without the prompts. It checks the title, the
 * message as the only text label, and the four push buttons in creation order with "Manually
 * decrement Red Threshold" as default. For each way out, each button or Esc, it checks that the
 * dialog hides and what result and flags it reports. autoDecrement() and acceptAsIs() are the two
 * flags the button sets.
 */
#include "analysis/RedThresholdTooHigh.h"

#include "tests/analysis/QtUserPromptsTestSupport.h"

#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zelvora::test {
namespace {

// The leading newline and "and" are kept; the test expects this string as the sole text label, so
// the dialog adds no other label text.
const QString kMessage = QStringLiteral("\nand\nGroup B: #2 \nappears to have no Red positive spot.");

class RedThresholdTooHighTest : public ::testing::Test {
protected:
    void SetUp() override { zelvora::test::EnsureApplication(); }
};

TEST_F(RedThresholdTooHighTest, ShowsTheMessageAndButtons)
{
    RedThresholdTooHigh dialog(nullptr, kMessage);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Red Threshold too High!"));
    EXPECT_EQ(labelTexts(&dialog), QStringList{kMessage});
    QStringList buttons;
    // findChildren lists the buttons in creation order, so the expected list also fixes the order
    // they are made in.
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Auto decrementing Red Threshold"), QStringLiteral("Accept As Is"),
                                    QStringLiteral("Manually decrement Red Threshold"),
                                    QStringLiteral("Reject these nuclei")}));
    EXPECT_TRUE(static_cast<QPushButton*>(buttonWithText(&dialog, QStringLiteral("Manually decrement Red Threshold")))
                    ->isDefault());
}

struct ButtonCase {
    const char* button;  // nullptr: Esc
    int result;
    bool autoDecrement;
    bool acceptAsIs;
};

class RedThresholdTooHighButtons : public RedThresholdTooHighTest,
                                   public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(RedThresholdTooHighButtons, EachWayOutGivesItsResult)
{
    const ButtonCase c = GetParam();
    RedThresholdTooHigh dialog(nullptr, kMessage);
    dialog.show();
    if (c.button != nullptr) {
        QAbstractButton* b = buttonWithText(&dialog, QString::fromLatin1(c.button));
        ASSERT_NE(b, nullptr);
        b->click();
    } else {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &escape);
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), c.result);
    EXPECT_EQ(dialog.autoDecrement(), c.autoDecrement);
    EXPECT_EQ(dialog.acceptAsIs(), c.acceptAsIs);
}

// Only "Reject these nuclei" and Esc reject. The three other buttons accept, each setting at most
// one flag, and "Manually decrement" sets neither.
INSTANTIATE_TEST_SUITE_P(
    Buttons, RedThresholdTooHighButtons,
    ::testing::Values(ButtonCase{"Auto decrementing Red Threshold", QDialog::Accepted, true, false},
                      ButtonCase{"Accept As Is", QDialog::Accepted, false, true},
                      ButtonCase{"Manually decrement Red Threshold", QDialog::Accepted, false, false},
                      ButtonCase{"Reject these nuclei", QDialog::Rejected, false, false},
                      ButtonCase{nullptr, QDialog::Rejected, false, false}));

}  // namespace
}  // namespace zelvora::test

/*
 * Tests the Green Threshold too High dialog. One test checks its caption, the message and question
 * labels, the three buttons in order and OK as the default. A parameterised test leaves the dialog
 * by each of the three buttons and by Esc, and checks that it hides with the expected result and
 * auto-decrement flag.
 */
#include "analysis/GreenThresholdTooHigh.h"

#include "tests/analysis/QtUserPromptsTestSupport.h"

#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zelvora::test {
namespace {

// The message holds a line break; the first label must show it unchanged.
const QString kMessage = QStringLiteral("Group A: #0 #3 \nappears to have no green positive spot.");

class GreenThresholdTooHighTest : public ::testing::Test {
protected:
    void SetUp() override { zelvora::test::EnsureApplication(); }
};

TEST_F(GreenThresholdTooHighTest, ShowsTheMessageQuestionAndButtons)
{
    GreenThresholdTooHigh dialog(nullptr, kMessage);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Green Threshold too High!"));
    EXPECT_EQ(labelTexts(&dialog), (QStringList{kMessage, QStringLiteral("Decrease Green Threshold?")}));
    QStringList buttons;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Auto decrementing Green Threshold"), QStringLiteral("OK"),
                                    QStringLiteral("Reject these nuclei")}));
    EXPECT_TRUE(static_cast<QPushButton*>(buttonWithText(&dialog, QStringLiteral("OK")))->isDefault());
}

// One way out of the dialog, with the result code and auto-decrement flag it must leave behind.
struct ButtonCase {
    const char* button;  // nullptr: Esc
    int result;
    bool autoDecrement;
};

class GreenThresholdTooHighButtons : public GreenThresholdTooHighTest,
                                     public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(GreenThresholdTooHighButtons, EachWayOutGivesItsResult)
{
    const ButtonCase c = GetParam();
    GreenThresholdTooHigh dialog(nullptr, kMessage);
    // Shown first, so the test can check that each way out hides it again.
    dialog.show();
    if (c.button != nullptr) {
        QAbstractButton* b = buttonWithText(&dialog, QString::fromLatin1(c.button));
        ASSERT_NE(b, nullptr);
        b->click();
    } else {
        // Esc goes straight to the dialog as a key press rather than through any button.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &escape);
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), c.result);
    EXPECT_EQ(dialog.autoDecrement(), c.autoDecrement);
}

// Only the auto-decrement button sets the flag; OK also accepts without it, and both the reject
// button and Esc give Rejected.
INSTANTIATE_TEST_SUITE_P(
    Buttons, GreenThresholdTooHighButtons,
    ::testing::Values(ButtonCase{"Auto decrementing Green Threshold", QDialog::Accepted, true},
                      ButtonCase{"OK", QDialog::Accepted, false},
                      ButtonCase{"Reject these nuclei", QDialog::Rejected, false},
                      ButtonCase{nullptr, QDialog::Rejected, false}));

}  // namespace
}  // namespace zelvora::test

/*
 * Tests QtUserPrompts against real dialogs that a QtDialogRunner runs modally. Each test first
 * queues a handler with whenModalShown, then calls a prompt, which does not return until its
 * dialog closes. The handler receives the modal widget once it is up, records its title, labels or
 * type, and clicks a button to close it. The test then checks the prompt's return value against
 * the button clicked, together with what the handler recorded. The message box, both
 * threshold-too-high dialogs, the nuclei warning, the wait cursor and the DNA threshold help are
 * covered.
 */
#include "analysis/QtUserPrompts.h"

#include "tests/analysis/QtUserPromptsTestSupport.h"
#include "ui/QtDialogRunner.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace zelvora::test {
namespace {

using Choice = UserPrompts::SpotCheckChoice;

class QtUserPromptsTest : public ::testing::Test {
protected:
    void SetUp() override { zelvora::test::EnsureApplication(); }

    QtDialogRunner dialogs;  // the real dialogs, worked by the test's timers
    // Initialised after dialogs, which it uses; nullptr means the prompts have no owner widget.
    QtUserPrompts prompts{dialogs, nullptr};
};

TEST_F(QtUserPromptsTest, MessageBoxShowsTextsAndAnswersByButton)
{
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The handler must be queued before messageBox(), because that call blocks until the box
    // closes and the zero-delay timer only fires while it waits.
    whenModalShown([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        EXPECT_NE(box->button(QMessageBox::Ok), nullptr);
        // Clicking Cancel must come back as Answer::Cancel; the Ok button is only checked to
        // exist.
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(prompts.messageBox(QStringLiteral("Keep it?"), QStringLiteral("Warning"),
                                 UserPrompts::Buttons::OkCancel, UserPrompts::Icon::Warning),
              UserPrompts::Answer::Cancel);
    EXPECT_EQ(text, QStringLiteral("Keep it?"));
    EXPECT_EQ(title, QStringLiteral("Warning"));
    EXPECT_EQ(icon, QMessageBox::Warning);

    // A Yes/No question answered by clicking No returns Answer::No.
    whenModalShown([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click(); });
    EXPECT_EQ(prompts.messageBox(QStringLiteral("?"), QStringLiteral("Zelvora"), UserPrompts::Buttons::YesNo,
                                 UserPrompts::Icon::Question),
              UserPrompts::Answer::No);
}

// green picks greenThresholdTooHigh, otherwise redThresholdTooHigh; button is the text to click
// and choice the answer it must map to.
struct SpotDialogCase {
    bool green;
    const char* button;
    Choice choice;
};

class QtUserPromptsSpotDialogs : public QtUserPromptsTest,
                                 public ::testing::WithParamInterface<SpotDialogCase> {};

TEST_P(QtUserPromptsSpotDialogs, ButtonBecomesTheChoice)
{
    const SpotDialogCase c = GetParam();
    QString title;
    QStringList labels;
    whenModalShown([&](QWidget* w) {
        title = w->windowTitle();
        labels = labelTexts(w);
        QAbstractButton* b = buttonWithText(w, QString::fromLatin1(c.button));
        ASSERT_NE(b, nullptr);
        b->click();
    });
    const QString message = QStringLiteral("Group A: #1 \nappears to have no spot.");
    const Choice choice = c.green ? prompts.greenThresholdTooHigh(message) : prompts.redThresholdTooHigh(message);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(title, c.green ? QStringLiteral("Green Threshold too High!") : QStringLiteral("Red Threshold too High!"));
    ASSERT_FALSE(labels.isEmpty());
    // The first label with text shows the message unchanged, embedded newline included.
    EXPECT_EQ(labels[0], message);
}

// Different buttons give the same answer. The green dialog's "OK" and the red dialog's "Manually
// decrement Red Threshold" both map to LowerByHand. Only the red dialog offers AcceptAsIs.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, QtUserPromptsSpotDialogs,
    ::testing::Values(SpotDialogCase{true, "OK", Choice::LowerByHand},
                      SpotDialogCase{true, "Auto decrementing Green Threshold", Choice::AutoDecrement},
                      SpotDialogCase{true, "Reject these nuclei", Choice::Reject},
                      SpotDialogCase{false, "Manually decrement Red Threshold", Choice::LowerByHand},
                      SpotDialogCase{false, "Auto decrementing Red Threshold", Choice::AutoDecrement},
                      SpotDialogCase{false, "Accept As Is", Choice::AcceptAsIs},
                      SpotDialogCase{false, "Reject these nuclei", Choice::Reject}));

TEST_F(QtUserPromptsTest, NoticeAndWaitCursor)
{
    QString title;
    whenModalShown([&](QWidget* w) {
        title = w->windowTitle();
        buttonWithText(w, QStringLiteral("OK"))->click();
    });
    // The nuclei warning returns nothing; the handler only confirms which dialog came up and
    // closes it with OK.
    prompts.rejectNucleiWarning();
    EXPECT_EQ(title, QStringLiteral("About Selecting Nuclei"));

    {
        // WaitCursor sets the override cursor while it lives and clears it when the scope ends, as
        // the check after the block shows.
        WaitCursor wait(prompts);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(QtUserPromptsTest, AboutDnaThresholdShowsItsHelpWindowModally)
{
    // The owner widget given to the prompts becomes the help window's parent, as checked below.
    QWidget owner;
    QtUserPrompts withOwner{dialogs, &owner};
    QString type, title;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    whenModalShown([&](QWidget* w) {
        type = QString::fromLatin1(w->metaObject()->className());
        title = w->windowTitle();
        parent = w->parentWidget();
        modality = w->windowModality();
        buttonWithText(w, QStringLiteral("OK"))->click();
    });
    withOwner.aboutDnaThreshold();
    EXPECT_EQ(type, QStringLiteral("zelvora::DnaThresholdDlg"));
    EXPECT_EQ(title, QStringLiteral("About DNA Threshold"));
    EXPECT_EQ(parent, &owner);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    // Once aboutDnaThreshold() returns, no modal widget is left active.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace zelvora::test

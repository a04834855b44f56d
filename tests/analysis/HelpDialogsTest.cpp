// The help windows without the program's resources: captions, sizes, OK and the
// (empty) picture place.

#include "analysis/HelpDialogs.h"

#include "tests/analysis/QtUserPromptsTestSupport.h"
#include "ui/QtDialogRunner.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zelvora::test {
namespace {

// One help topic and what its window must show: the caption and the window size in pixels.
struct HelpCase {
    HelpTopic topic;
    const char* caption;
    QSize pixels;  // the designed size in dialog units, in pixels of the 8-point font
};

// The four topics, each checked by every test below; a wrong factory entry shows up as a caption
// or size mismatch.
const HelpCase kCases[] = {
    {HelpTopic::DnaThreshold, "About DNA Threshold", {827, 660}},
    {HelpTopic::TopBottomMethod, "About Top - Bottom Method", {852, 504}},
    {HelpTopic::SpotAnalysis, "About Spot Analysis", {846, 665}},
    {HelpTopic::Colocalization, "About Colocalization method:", {852, 657}},
};

class HelpDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
};

TEST_F(HelpDialogsTest, EachTopicHasItsClassCaptionSizeAndOneOkButton)
{
    // An owner widget, so each dialog's parent can be compared with it.
    QWidget owner;
    for (const HelpCase& c : kCases) {
        SCOPED_TRACE(c.caption);
        // The factory returns an owned dialog, so each topic's dialog is destroyed before the next
        // topic is made.
        const std::unique_ptr<HelpPictureDialog> dialog = MakeHelpDialog(c.topic, &owner);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->parentWidget(), &owner);
        // Without the resources the picture is empty, so the window keeps its designed size.
        EXPECT_EQ(dialog->size(), c.pixels);
        ASSERT_NE(dialog->picture(), nullptr);
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("helpPicture")), dialog->picture());
        EXPECT_TRUE(dialog->picture()->pixmap().isNull());
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), QStringLiteral("OK"));
        EXPECT_TRUE(buttons[0]->isDefault());
    }
    // The factory must also return the right class for each topic, even with no owner.
    EXPECT_NE(dynamic_cast<DnaThresholdDlg*>(MakeHelpDialog(HelpTopic::DnaThreshold, nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<HelpTopBottomMethod*>(MakeHelpDialog(HelpTopic::TopBottomMethod, nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<SpotAnalysisDlg*>(MakeHelpDialog(HelpTopic::SpotAnalysis, nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<AboutColocalization*>(MakeHelpDialog(HelpTopic::Colocalization, nullptr).get()), nullptr);
}

// OK must accept and hide the dialog; Esc must reject and hide it.
TEST_F(HelpDialogsTest, OkAcceptsAndEscapeCloses)
{
    {
        SpotAnalysisDlg dialog;
        dialog.show();
        buttonWithText(&dialog, QStringLiteral("OK"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        AboutColocalization dialog;
        dialog.show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(HelpDialogsTest, RunShowsTheTopicModallyOverItsOwnerUntilOk)
{
    QWidget owner;
    // The owner is shown because each dialog is run modally over it.
    owner.show();
    QtDialogRunner dialogs;
    for (const HelpCase& c : kCases) {
        SCOPED_TRACE(c.caption);
        QString shownCaption;
        QWidget* shownOwner = nullptr;
        // The callback records the caption and parent of the shown window, then clicks OK so that
        // RunHelpDialog can return.
        whenModalShown([&](QWidget* w) {
            shownCaption = w->windowTitle();
            shownOwner = w->parentWidget();
            buttonWithText(w, QStringLiteral("OK"))->click();
        });
        // The result is Accepted only when the OK click in the callback ended the modal run.
        EXPECT_EQ(RunHelpDialog(dialogs, c.topic, &owner), QDialog::Accepted);
        EXPECT_EQ(shownCaption, QString::fromLatin1(c.caption));
        EXPECT_EQ(shownOwner, &owner);
    }
}

}  // namespace
}  // namespace zelvora::test

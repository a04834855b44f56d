/*
 * Tests the RejectNucleiWarning notice. It checks the title, the six text labels in top-to-bottom
 * order, and the single default OK button. It also checks the 32 x 32 smiling face from
 * smilingFace(), shown in a label named "smilingFace". Both OK and Esc hide the notice, OK giving
 * Accepted and Esc Rejected.
 */
#include "analysis/RejectNucleiWarning.h"

#include "tests/analysis/QtUserPromptsTestSupport.h"

#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zelvora::test {
namespace {

class RejectNucleiWarningTest : public ::testing::Test {
protected:
    void SetUp() override { zelvora::test::EnsureApplication(); }
};

TEST_F(RejectNucleiWarningTest, ShowsItsTextsTopToBottom)
{
    RejectNucleiWarning notice(nullptr);
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("About Selecting Nuclei"));
    // Matched exactly, blanks and line breaks included; labelTexts skips labels with no text, such
    // as the picture's, so only these six are counted.
    EXPECT_EQ(labelTexts(&notice),
              (QStringList{
                  QStringLiteral("Error: Nuclei selected appears to be hollow !"),
                  QStringLiteral("Either empty nuclei or donut hole within a nuclei is selected."),
                  QStringLiteral("To select a nuclei, user is required to click a location inside the "
                                 "nuclei.\nThe program identify the nuclei by looking left and right to "
                                 "find the closest vertex. "),
                  QStringLiteral("It is possible to mistake the donut hole as the intended nuclei if donut "
                                 "hole exists.  \nSuch case happens when user clicks at a location in a "
                                 "regeion marked "),
                  QStringLiteral("To correct the situation, unselect the nuclei (if needed),\nthen clicks at "
                                 "a location that is outside the vicinity of the donut hole."),
                  QStringLiteral("This nuclei will be rejected!")}));
    const QList<QPushButton*> buttons = notice.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("OK"));
    EXPECT_TRUE(buttons[0]->isDefault());
}

TEST_F(RejectNucleiWarningTest, PictureIsASmilingFaceOfThirtyTwoPixels)
{
    // smilingFace() is static, so the picture can be checked without building a notice.
    const QImage face = RejectNucleiWarning::smilingFace().toImage();
    ASSERT_EQ(face.size(), QSize(32, 32));
    EXPECT_EQ(face.pixelColor(0, 0).alpha(), 0);                 // round, on a clear ground
    EXPECT_EQ(face.pixelColor(16, 6), QColor(255, 220, 0));      // yellow forehead
    EXPECT_EQ(face.pixelColor(11, 12), QColor(Qt::black));       // an eye
    RejectNucleiWarning notice(nullptr);
    // Found by object name, so the picture label must keep the name "smilingFace".
    const QLabel* picture = notice.findChild<QLabel*>(QStringLiteral("smilingFace"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(32, 32));
}

// Each block uses its own notice, so the second result cannot be left over from the first.
TEST_F(RejectNucleiWarningTest, AnyWayOutClosesIt)
{
    {
        RejectNucleiWarning notice(nullptr);
        notice.show();
        buttonWithText(&notice, QStringLiteral("OK"))->click();
        EXPECT_EQ(notice.result(), QDialog::Accepted);
        EXPECT_FALSE(notice.isVisible());
    }
    {
        RejectNucleiWarning notice(nullptr);
        notice.show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&notice, &escape);
        EXPECT_EQ(notice.result(), QDialog::Rejected);
        EXPECT_FALSE(notice.isVisible());
    }
}

}  // namespace
}  // namespace zelvora::test

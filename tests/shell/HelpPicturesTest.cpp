// The help windows with the program's resources: each shows its own picture whole.

#include "tests/shell/FrameTestSupport.h"

#include "analysis/HelpDialogs.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using namespace zelvora;
using namespace zelvora::test;

namespace {

// One help topic, the resource path of the picture its window should show, and that picture's size
// in pixels.
struct PictureCase {
    HelpTopic topic;
    const char* picture;
    QSize size;
};

const PictureCase kPictures[] = {
    {HelpTopic::DnaThreshold, DnaThresholdDlg::kPicture, {811, 596}},
    {HelpTopic::TopBottomMethod, HelpTopBottomMethod::kPicture, {810, 415}},
    {HelpTopic::SpotAnalysis, SpotAnalysisDlg::kPicture, {813, 596}},
    {HelpTopic::Colocalization, AboutColocalization::kPicture, {813, 560}},
};

// For each topic the shown pixmap must have the listed size and match exactly one resource
// picture, its own. Once shown, the label must be at least that size and lie inside the dialog, so
// no part of the picture is cut off.
TEST(HelpPicturesTest, EachWindowShowsItsOwnPictureWhole)
{
    // Constructing the application is enough to register the resources, so start-up, with its
    // window and dialogs, is skipped.
    const StartedApp app({}, false);  // registers the program's resources
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.picture);
        const std::unique_ptr<HelpPictureDialog> dialog = MakeHelpDialog(c.topic, nullptr);
        const QImage shown = dialog->picture()->pixmap().toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.size(), c.size);
        // Its own picture and none of the others'.
        for (const PictureCase& other : kPictures) {
            const QImage candidate(QString::fromLatin1(other.picture));
            ASSERT_FALSE(candidate.isNull()) << other.picture;
            // Both sides go to RGB32 first so that a difference in pixel format alone cannot make
            // equal pictures unequal; the result must be true only when other is c.
            EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32) == candidate.convertToFormat(QImage::Format_RGB32),
                      other.topic == c.topic)
                << other.picture;
        }
        dialog->show();
        processEvents();
        const QLabel* label = dialog->picture();
        EXPECT_GE(label->width(), c.size.width());
        EXPECT_GE(label->height(), c.size.height());
        EXPECT_TRUE(dialog->rect().contains(label->geometry()));
        dialog->close();
    }
}

}  // namespace

/*
 * Checks that a view opened on the four-nuclei sample claims each image-tool command in the
 * frame's registry and is both the tool host's current image and its dialog parent. It then crops
 * through the registry with a scripted dialog and checks that the image shrinks while the analysis
 * state keeps its size. Last, it checks that flip mode 1 moves a marked pixel from the bottom row
 * to the top.
 */
#include "tests/shell/ZelvoraViewTestSupport.h"

#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/ShellToolHost.h"
#include "tools/ImageToolsCropDlg.h"

#include <QLineEdit>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zelvora;
using namespace zelvora::test;

TEST(ViewImageTools, EveryImageToolCommandIsHandledByTheView)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    // For each id, the registry's handler must be the very entry in the view's own command table;
    // the id is streamed so a failure names it.
    for (const int id : {cmd::CropImage, cmd::RotateImage, cmd::FlipImageMode0, cmd::FlipImageMode1, cmd::LoadPalette,
                         cmd::SavePalette, cmd::PaletteEditor, cmd::TestPattern, cmd::ReadPixelDemo,
                         cmd::ReadRectDemo, cmd::AreaStatisticDemo, cmd::ReadLineDemo})
        EXPECT_EQ(f.frame().registry().handlerFor(id), view->commands().find(id)) << id;
    EXPECT_EQ(f.app->toolHost().currentImage(), view->GetDocument()->image);
    EXPECT_EQ(f.app->toolHost().dialogParent(), view);
}

TEST(ViewImageTools, CropThroughTheCommandChangesTheImageButNotTheAnalysisSize)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    const imaging::ImageHandle image = view->GetDocument()->image;
    const std::int32_t analysisWidth = f.state().imageWidth;
    const std::int32_t analysisHeight = f.state().imageHeight;
    ASSERT_EQ(analysisWidth, 160);

    // The hook runs while each dialog is up and fills in only the crop dialog; right edge 79 and
    // bottom edge 59 on the 160-wide image give 80 by 60.
    f.app.dialogs().whileShown = [](QDialog& dialog) {
        if (auto* crop = qobject_cast<ImageToolsCropDlg*>(&dialog)) {
            crop->rightEdit().setText(QStringLiteral("79"));
            crop->bottomEdit().setText(QStringLiteral("59"));
            crop->accept();
        }
    };
    // Queues the answer the scripted modal run returns for the crop dialog.
    f.app.dialogs().modalResults.push_back(QDialog::Accepted);
    ASSERT_TRUE(f.frame().registry().execute(cmd::CropImage));

    std::int32_t width = 0, height = 0, bits = 0;
    ASSERT_EQ(imaging::ImageGetDimensions(image, width, height, bits), 0);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 60);
    // The analysis state's stored size is not rewritten by cropping the image.
    EXPECT_EQ(f.state().imageWidth, analysisWidth);
    EXPECT_EQ(f.state().imageHeight, analysisHeight);
    ViewFixture::settle(view);  // the view draws the smaller image without trouble

    // Flipping goes through the same route.
    const imaging::PixelValue marked{1, 2, 3};
    // Marks the bottom-left pixel of the 60-row image, so finding it at row 0 afterwards shows
    // mode 1 flips top to bottom.
    ASSERT_EQ(imaging::PixelWrite(image, 0, 59, marked), 0);
    ASSERT_TRUE(f.frame().registry().execute(cmd::FlipImageMode1));
    imaging::PixelValue after{};
    ASSERT_EQ(imaging::PixelRead(image, 0, 0, after), 0);
    EXPECT_EQ(after, marked);
}

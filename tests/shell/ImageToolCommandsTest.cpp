#include "tests/shell/ZelvoraViewTestSupport.h"

#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/ErrorReport.h"
#include "shell/ShellToolHost.h"
#include "tools/imagetools/ImageToolsCropDlg.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zelvora;
using namespace zelvora::test;

TEST(ImageToolCommands, EveryImageToolCommandIsHandledByTheView)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    for (const int id : {cmd::CropImage, cmd::RotateImage, cmd::FlipImageMode0, cmd::FlipImageMode1, cmd::LoadPalette,
                         cmd::SavePalette, cmd::PaletteEditor, cmd::TestPattern, cmd::ReadPixelDemo,
                         cmd::ReadRectDemo, cmd::AreaStatisticDemo, cmd::ReadLineDemo})
        EXPECT_EQ(f.frame().registry().handlerFor(id), view->commands().find(id)) << id;
    EXPECT_EQ(f.app->toolHost().currentImage(), view->GetDocument()->image);
    EXPECT_EQ(f.app->toolHost().dialogParent(), view);
}

TEST(ImageToolCommands, CropThroughTheCommandChangesTheImageButNotTheAnalysisSize)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    const imaging::ImageHandle image = view->GetDocument()->image;
    const std::int32_t analysisWidth = f.state().imageWidth;
    const std::int32_t analysisHeight = f.state().imageHeight;
    ASSERT_EQ(analysisWidth, 160);

    f.app.dialogs().whileShown = [](QDialog& dialog) {
        if (auto* crop = qobject_cast<ImageToolsCropDlg*>(&dialog)) {
            crop->rightEdit().setText(QStringLiteral("79"));
            crop->bottomEdit().setText(QStringLiteral("59"));
            crop->accept();
        }
    };
    f.app.dialogs().modalResults.push_back(QDialog::Accepted);
    ASSERT_TRUE(f.frame().registry().execute(cmd::CropImage));

    std::int32_t width = 0, height = 0, bits = 0;
    ASSERT_EQ(imaging::ImageGetDimensions(image, width, height, bits), 0);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 60);
    EXPECT_EQ(f.state().imageWidth, analysisWidth);
    EXPECT_EQ(f.state().imageHeight, analysisHeight);
    ViewFixture::settle(view);  // the view draws the smaller image without trouble

    // Flipping goes through the same route.
    const imaging::PixelValue marked{1, 2, 3};
    ASSERT_EQ(imaging::PixelWrite(image, 0, 59, marked), 0);
    ASSERT_TRUE(f.frame().registry().execute(cmd::FlipImageMode1));
    imaging::PixelValue after{};
    ASSERT_EQ(imaging::PixelRead(image, 0, 0, after), 0);
    EXPECT_EQ(after, marked);
}

TEST(ImageToolCommands, AFlipOrATurnIsMadeInTheAnalysisCopyTooSoTheNextThresholdStepReadsThePixelsShown)
{
    ViewFixture f;
    AnalysisState& s = f.state();
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->ownsPixelMap());
    s.adjustingBlue = 1;
    // Nucleus 0 (DNA 180) is centred on row 35, nucleus 2 (DNA 170) on row 85; upside
    // down they sit on rows 84 and 34.
    ASSERT_EQ(s.cell(40, 84).blue, 170);
    ASSERT_TRUE(f.frame().registry().execute(cmd::FlipImageMode1));
    ASSERT_TRUE(f.frame().registry().execute(cmd::ThresholdUp));
    ASSERT_TRUE(f.frame().registry().execute(cmd::ThresholdDown));
    EXPECT_EQ(s.cell(40, 84).blue, 180);
    EXPECT_EQ(s.cell(40, 34).blue, 170);
    EXPECT_TRUE(view->ownsPixelMap());

    // A quarter turn of the 160 x 120 image: the map follows at 120 x 160.
    f.app.dialogs().modalResults.push_back(QDialog::Accepted);
    ASSERT_TRUE(f.frame().registry().execute(cmd::RotateImage));
    std::int32_t width = 0, height = 0, bits = 0;
    ASSERT_EQ(imaging::ImageGetDimensions(view->GetDocument()->image, width, height, bits), 0);
    ASSERT_EQ(width, 120);
    ASSERT_TRUE(f.frame().registry().execute(cmd::ThresholdUp));
    EXPECT_EQ(s.imageWidth, 120);
    EXPECT_EQ(s.imageHeight, 160);
    EXPECT_TRUE(view->ownsPixelMap());
    const QImage copy = imaging::ImageToQImage(view->GetDocument()->sourceImage);
    const QImage shown = imaging::ImageToQImage(view->GetDocument()->image);
    ASSERT_EQ(copy.size(), QSize(120, 160));
    for (int x = 0; x < 120; x += 7) {
        for (int y = 0; y < 160; y += 7) {
            if (!s.cell(x, y).isEdge && s.cell(x, y).group == kBackground) {
                EXPECT_EQ(copy.pixel(x, y), shown.pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(ImageToolCommands, PaletteSaveInAWindowWithoutAnImageAsksForItsFileWithoutAnOverwriteQuestionThenReports)
{
    ViewFixture f;
    ZelvoraView* view = f.currentView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetDocument()->image, 0);
    if (ErrorReportWindow* report = ErrorReportWindow::current())
        report->clearLog();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("palette.pal"));
    f.app.dialogs().files.push_back({true, path, 1});
    ASSERT_TRUE(f.frame().registry().execute(cmd::SavePalette));

    ASSERT_EQ(f.app.dialogs().fileRequests.size(), 1U);
    const FileDialogRequest& request = f.app.dialogs().fileRequests[0];
    EXPECT_TRUE(request.save);
    EXPECT_FALSE(request.confirmOverwrite);
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_TRUE(request.defaultSuffix.isEmpty());
    ASSERT_NE(ErrorReportWindow::current(), nullptr);
    EXPECT_TRUE(ErrorReportWindow::current()->logText().contains(QStringLiteral("Invalid handle")));
    EXPECT_FALSE(QFile::exists(path));
}

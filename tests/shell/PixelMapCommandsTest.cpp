// The view's two pixel-map commands, reached through the command registry alone:
// Build Pixel Map and Scan Column act on the map only for the image it describes.

#include "tests/shell/ZelvoraViewTestSupport.h"
#include "tests/support/GuiTestSupport.h"

#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"

#include <QMdiArea>

#include <gtest/gtest.h>

namespace zelvora::test {
namespace {

bool sameCell(const PixelInfo& a, const PixelInfo& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.group == b.group && a.isEdge == b.isEdge
           && a.nucleiIndex == b.nucleiIndex;
}

// A cell no build or scan makes.
void spoil(PixelInfo& cell)
{
    cell.red = 99;
    cell.group = kGroupB;
    cell.isEdge = 1;
    cell.nucleiIndex = 7;
}

TEST(PixelMapCommands, BuildRebuildsTheMapAndScanReadsOneColumnOfTheViewsImage)
{
    ViewFixture f;
    AnalysisState& s = f.state();
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->ownsPixelMap());
    for (const int id : {cmd::BuildPixelMap, cmd::ScanColumn})
        EXPECT_EQ(f.frame().registry().handlerFor(id), view->commands().find(id)) << id;

    const QPoint centre = kNucleus[0];
    const PixelInfo built = s.pixelMap[centre.x()][centre.y()];
    const PixelInfo firstColumn = s.pixelMap[0][10];
    const PixelInfo secondColumn = s.pixelMap[1][10];
    const float background = s.dnaBackground;
    ASSERT_EQ(built.group, kDna);

    // Scan Column reads the first column again, and nothing else.
    spoil(s.pixelMap[0][10]);
    spoil(s.pixelMap[1][10]);
    ASSERT_TRUE(f.frame().registry().execute(cmd::ScanColumn));
    EXPECT_TRUE(sameCell(s.pixelMap[0][10], firstColumn));
    EXPECT_EQ(s.pixelMap[1][10].red, 99);

    // Build Pixel Map makes every cell and the background mean anew.
    spoil(s.pixelMap[centre.x()][centre.y()]);
    s.dnaBackground = -1.0f;
    ASSERT_TRUE(f.frame().registry().execute(cmd::BuildPixelMap));
    EXPECT_TRUE(sameCell(s.pixelMap[centre.x()][centre.y()], built));
    EXPECT_TRUE(sameCell(s.pixelMap[1][10], secondColumn));
    EXPECT_EQ(s.dnaBackground, background);
    EXPECT_TRUE(view->ownsPixelMap());
}

TEST(PixelMapCommands, AWindowShowingAnotherImageLeavesTheMapAndItsPixelsAlone)
{
    ViewFixture f;
    AnalysisState& s = f.state();
    ZelvoraView* first = f.open(FourNuclei());
    ASSERT_NE(first, nullptr);
    ZelvoraView* second = f.open(FourNuclei());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ASSERT_TRUE(second->ownsPixelMap());

    f.frame().mdiArea()->setActiveSubWindow(f.frame().children().front());
    ASSERT_EQ(f.currentView(), first);
    ASSERT_FALSE(first->ownsPixelMap());
    const imaging::ImageHandle imageA = first->GetDocument()->image;
    const QImage pixelsA = imaging::ImageToQImage(imageA).copy();
    spoil(s.pixelMap[0][10]);
    s.dnaBackground = -1.0f;
    for (const int id : {cmd::ScanColumn, cmd::BuildPixelMap})
        ASSERT_TRUE(f.frame().registry().execute(id)) << id;
    EXPECT_EQ(s.pixelMap[0][10].red, 99);
    EXPECT_EQ(s.dnaBackground, -1.0f);
    EXPECT_EQ(s.mapImage, second->GetDocument()->image);
    EXPECT_TRUE(imaging::ImageToQImage(imageA) == pixelsA);

    // In the window of the analysed image the same command works.
    f.frame().mdiArea()->setActiveSubWindow(f.frame().children().back());
    ASSERT_EQ(f.currentView(), second);
    ASSERT_TRUE(f.frame().registry().execute(cmd::ScanColumn));
    EXPECT_NE(s.pixelMap[0][10].red, 99);
}

}  // namespace
}  // namespace zelvora::test

// The view: the status text of the pixel under the mouse in the status bar, drawing,
// zoom, the reset of the shared analysis state at construction and the image's
// lifetime.

#include "tests/shell/ZelvoraViewTestSupport.h"

#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"

#include <QAction>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QScrollBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zelvora::test {
namespace {

// ---- status text ------------------------------------------------------------------

TEST(ViewStatusBar, MovingOverAnImageWritesThePaneAndOutsideEmptiesIt)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    // (40, 35) is the centre of the first nucleus, a disc drawn with DNA 180, so the pane shows
    // that pixel's RGB values followed by its T triple.
    ViewFixture::move(*view, QPoint(40, 35));
    EXPECT_EQ(f.frame().messageText(), QStringLiteral("RGB(40,35)=(12,12,180), T(r,g,b)=( 50.00,  50.00,  50.00)"));
    // Beyond the image's lower right corner (the drawing area is larger than it).
    const QPoint corner = ViewFixture::deviceOf(*view, QPoint(159, 119));
    // The image's last pixel (159, 119) plus 40 device pixels down and right lies inside the
    // drawing area but past the image, so the pane must be emptied rather than keep the last text.
    ViewFixture::send(*view, QEvent::MouseMove, corner + QPoint(40, 40), Qt::NoButton);
    EXPECT_EQ(f.frame().messageText(), QString());

    QImage greyPixels(20, 10, QImage::Format_Grayscale8);
    greyPixels.fill(QColor(13, 13, 13));
    // A greyscale PNG yields a pane with only the RGB part and no T triple.
    ZelvoraView* grey = f.open(greyPixels, ImageFileKind::Png8Grey);
    ASSERT_NE(grey, nullptr);
    ViewFixture::move(*grey, QPoint(2, 2));
    EXPECT_EQ(f.frame().messageText(), QStringLiteral("RGB(2,2)=(13,13,13)"));
}

// ---- drawing and zoom -----------------------------------------------------------------

TEST(ViewDrawing, DrawingAnImageMakesItTheDrawnOneAndRefreshesTheHeader)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    // Opening draws the document's image, so the application's drawn image is that same handle,
    // and the header describes the 160 x 120 image read back from the default 24-bit BMP.
    EXPECT_EQ(f.app->fields().drawnImage, view->GetDocument()->image);
    EXPECT_EQ(view->GetDocument()->dibHeader.width, 160);
    EXPECT_EQ(view->GetDocument()->dibHeader.height, 120);
    EXPECT_EQ(view->GetDocument()->dibHeader.bitCount, 24);
    QRect rect;
    // The library returns 0 on success, and the rect it draws into must be the view's client rect.
    ASSERT_EQ(imaging::DisplayGetDeviceRect(view->GetDocument()->image, rect), 0);
    EXPECT_EQ(rect, view->clientRect());
}

TEST(ViewZoom, ZoomStepsByTwentyFiveAndNeverBelowTwentyFive)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    const imaging::ImageHandle image = view->GetDocument()->image;
    // A freshly opened image starts at 125 %, so the first zoom out lands on 100.
    ASSERT_EQ(view->zoomPercent(), 125);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        // The command goes through the registry as a menu choice would, and after each step the
        // library's zoom must agree with the view's.
        f.frame().registry().execute(cmd::ZoomOut);
        int zoom = 0;
        ASSERT_EQ(imaging::DisplayGetZoom(image, zoom), 0);
        EXPECT_EQ(zoom, view->zoomPercent());
        seen.push_back(view->zoomPercent());
    }
    // Trace: 125 → 100 → 75 → 50 → 25, and the fifth zoom out stays at 25 because 25 is the floor.
    EXPECT_THAT(seen, ::testing::ElementsAre(100, 75, 50, 25, 25));
    f.frame().registry().execute(cmd::ZoomIn);
    // From 25, one zoom in adds 25 and gives 50.
    EXPECT_EQ(view->zoomPercent(), 50);
    // A zoom between the steps: the library takes it, and the view picks it up on
    // its next resize, as it does after the library's zoom tool.
    QRect rect;
    ASSERT_EQ(imaging::DisplaySetZoom(image, 40, rect), 0);
    // The view reads the library's zoom only on a resize, so a resize to the unchanged size is
    // enough to pick up 40.
    QResizeEvent resize(view->size(), view->size());
    QCoreApplication::sendEvent(view, &resize);
    ASSERT_EQ(view->zoomPercent(), 40);
    view->OnZoomOut();
    // From 40, a step of 25 would give 15, below the floor, so the result is 25.
    EXPECT_EQ(view->zoomPercent(), 25);
}

// ---- construction and lifetime -----------------------------------------------------------

TEST(ViewConstruction, ANewViewResetsTheAnalysisUnlessAnAnalysisAwaitsItsReplay)
{
    ViewFixture f;
    AnalysisState& s = f.state();
    // Every analysis field checked below is moved away from its default.
    const auto dirty = [&] {
        s.thresholdBlue = 80.0f;
        s.thresholdRed = 3.0f;
        s.lastNucleiA = 4;
        s.lastNucleiB = 2;
        s.excludeDonutHoles = 1;
        s.currentMethod = Method::SpotIntegral;
        s.spotPromptOff = 1;
    };
    dirty();
    // With no analysis awaiting replay, a new document restores the thresholds to 50, the nucleus
    // indices to -1, the method to Top5Bot20 and both flags to 0.
    f.app->NewDocument();
    EXPECT_EQ(s.thresholdBlue, 50.0f);
    EXPECT_EQ(s.thresholdRed, 50.0f);
    EXPECT_EQ(s.lastNucleiA, -1);
    EXPECT_EQ(s.lastNucleiB, -1);
    EXPECT_EQ(s.excludeDonutHoles, 0);
    EXPECT_EQ(s.currentMethod, Method::Top5Bot20);
    EXPECT_EQ(s.spotPromptOff, 0);

    dirty();
    // With an analysis awaiting replay, the thresholds, nucleus indices and hole exclusion
    // survive, but the method and the spot prompt flag are still reset.
    s.analysisLoaded = 1;
    f.app->NewDocument();
    EXPECT_EQ(s.thresholdBlue, 80.0f);
    EXPECT_EQ(s.lastNucleiA, 4);
    EXPECT_EQ(s.lastNucleiB, 2);
    EXPECT_EQ(s.excludeDonutHoles, 1);
    EXPECT_EQ(s.currentMethod, Method::Top5Bot20);
    EXPECT_EQ(s.spotPromptOff, 0);
    // Cleared so that the state does not keep claiming a pending replay for the checks that
    // follow.
    s.analysisLoaded = 0;

    ZelvoraView* view = f.currentView();
    // The new view has no image yet, so its zoom is 0 and its display fields hold their defaults,
    // with all three channels shown.
    EXPECT_EQ(view->zoomPercent(), 0);
    EXPECT_EQ(view->fields().showNucleiTag, 1);
    EXPECT_EQ(view->fields().zoomMode, 0);
    EXPECT_EQ(view->fields().showRed + view->fields().showGreen + view->fields().showBlue, 3);
    EXPECT_EQ(view->fields().spotPromptDone, 0);
}

TEST(ViewLifetime, TheImageGoesWithTheLastWindowThatShowsIt)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    ZelvoraDoc* document = view->GetDocument();
    const imaging::ImageHandle image = document->image;
    const imaging::ImageHandle source = document->sourceImage;
    ASSERT_TRUE(imaging::ImageIsValid(source));
    ChildFrm* first = f.frame().currentChild();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->view(), view);
    // A second window on the same document, so two views share one image.
    ChildFrm* second = f.app->NewWindow(*document);
    ASSERT_NE(second, nullptr);
    first->close();
    // close() only schedules deletion; running the deferred deletes now lets the window's
    // destruction take effect before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The second window still shows the document, so neither the image nor its source may be
    // freed.
    EXPECT_TRUE(imaging::ImageIsValid(image));
    EXPECT_TRUE(imaging::ImageIsValid(source));
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing the last window frees both the drawn image and its source.
    EXPECT_FALSE(imaging::ImageIsValid(image));
    EXPECT_FALSE(imaging::ImageIsValid(source));
}

}  // namespace
}  // namespace zelvora::test

namespace zelvora::test {
namespace {

TEST(ViewScrolling, ASmallWindowScrollsTheZoomedImageThroughItsBars)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    ChildFrm* child = f.frame().currentChild();
    // A maximised child cannot be resized freely, so it is restored first, and processEvents
    // applies the new geometry.
    child->showNormal();
    QCoreApplication::processEvents();
    const QSize full = view->size();
    // At 125 % the 160 x 120 image is 200 x 150 and fits the full view, so no bar is shown.
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    // Zoomed in so that a small window shows only part of the image.
    for (int i = 0; i < 6; ++i)
        view->OnZoomIn();
    // Child size minus view size is the frame's border, so this makes the view itself 200 x 150,
    // smaller than the zoomed image.
    child->resize(child->size() - full + QSize(200, 150));
    QCoreApplication::processEvents();
    view->repaint();
    ASSERT_TRUE(view->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(view->verticalScrollBar()->isVisible());
    // The visible vertical bar takes its width from the drawing area.
    EXPECT_EQ(view->clientRect().width(), view->width() - view->verticalScrollBar()->width());

    // Moving the bars must carry the offsets into the library's display transform.
    view->horizontalScrollBar()->setValue(30);
    view->verticalScrollBar()->setValue(20);
    const imaging::DisplayTransform transform = imaging::DisplayGetTransform(view->GetDocument()->image);
    EXPECT_EQ(transform.scrollX, 30);
    EXPECT_EQ(transform.scrollY, 20);
}

// With both bars at their start the drawing area begins with pixel (0, 0) and a bar
// is shown exactly where the image is cut; with both at their end the last device
// pixel shows the image's last pixel in each direction that has a bar, and the
// last pixel lies in the drawing area, under the cursor's point for a click.
void expectEveryPixelReachable(ZelvoraView& view, QSize image)
{
    ViewFixture::settle(&view);
    const imaging::ImageHandle handle = view.GetDocument()->image;
    QScrollBar* h = view.horizontalScrollBar();
    QScrollBar* v = view.verticalScrollBar();
    const QRect client = view.clientRect();
    // The drawing area is the view minus each visible bar's thickness.
    EXPECT_EQ(client.size(), view.size() - QSize(v->isVisible() ? v->width() : 0, h->isVisible() ? h->height() : 0));
    const QPoint last(image.width() - 1, image.height() - 1);
    QPoint pixel;

    h->setValue(h->minimum());
    v->setValue(v->minimum());
    ASSERT_TRUE(view.MapToImage(client.topLeft(), pixel));
    EXPECT_EQ(pixel, QPoint(0, 0));
    (void)imaging::DisplayDeviceToImage(handle, client.bottomRight(), pixel);
    EXPECT_EQ(h->isVisible(), pixel.x() < last.x()) << "last column at the start " << pixel.x();
    EXPECT_EQ(v->isVisible(), pixel.y() < last.y()) << "last row at the start " << pixel.y();

    // At the bars' maxima, each barred direction must end on the image's last pixel.
    h->setValue(h->maximum());
    v->setValue(v->maximum());
    (void)imaging::DisplayDeviceToImage(handle, client.bottomRight(), pixel);
    if (h->isVisible()) {
        EXPECT_EQ(pixel.x(), last.x());
    }
    if (v->isVisible()) {
        EXPECT_EQ(pixel.y(), last.y());
    }
    // The last pixel's centre may lie beyond the drawing area, so each coordinate is clamped to
    // the area's last device pixel.
    const QPoint device(std::min(client.right(), ViewFixture::deviceOf(view, last).x()),
                        std::min(client.bottom(), ViewFixture::deviceOf(view, last).y()));
    ASSERT_TRUE(view.MapToImage(device, pixel));
    EXPECT_EQ(pixel, last);
}

TEST(ViewScrolling, EveryPixelCanBeReachedAfterAnyZoomOrResize)
{
    ViewFixture f;
    const QSize image(320, 240);  // 400 x 300 at the 125 % of an open
    ZelvoraView* view = f.open(SyntheticImage(image.width(), image.height()).background(90).image());
    ASSERT_NE(view, nullptr);
    ChildFrm* child = f.frame().currentChild();
    ASSERT_TRUE(child->isMaximized());
    {
        SCOPED_TRACE("maximised, zoomed past the window");
        // Zooms in until the zoomed image is wider and taller than the maximised view, so both
        // bars must appear.
        while (view->zoomPercent() * image.width() / 100 <= view->width() ||
               view->zoomPercent() * image.height() / 100 <= view->height())
            view->OnZoomIn();
        expectEveryPixelReachable(*view, image);
        EXPECT_TRUE(view->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    }
    child->showNormal();
    {
        SCOPED_TRACE("restored");
        expectEveryPixelReachable(*view, image);
    }
    // Returns to 125 %, the zoom the case table starts from.
    while (view->zoomPercent() > 125)
        view->OnZoomOut();

    // The size hints give the bar thicknesses used to build the boundary cases.
    const int bar = view->verticalScrollBar()->sizeHint().width();
    const int barHeight = view->horizontalScrollBar()->sizeHint().height();
    struct Case {
        const char* what;
        int zoomSteps;  // from the 125 % of the case before
        QSize viewSize;
        bool horizontal;
        bool vertical;
    };
    // At 125 % the image is 400 x 300. At a height of 250 the vertical bar is needed; at width
    // 400+bar-1 it leaves 399 < 400, forcing the horizontal bar too, while 400+bar leaves exactly
    // 400. At 150 % (480 x 360) the horizontal bar leaves exactly 360 in height, so no vertical
    // bar. At 100 % (320 x 240) everything fits, and four steps up reach 200 % (640 x 480).
    const Case cases[] = {
        {"exactly the zoomed size", 0, {400, 300}, false, false},
        {"the vertical bar makes the horizontal one needed", 0, {400 + bar - 1, 250}, true, true},
        {"room for the vertical bar", 0, {400 + bar, 250}, false, true},
        {"smaller both ways", 0, {200, 150}, true, true},
        {"zoomed in to 150 %", 1, {450, 360 + barHeight}, true, false},
        {"zoomed out to 100 %", -2, {450, 360 + barHeight}, false, false},
        {"zoomed in to 200 % after a zoom out", 4, {450, 360 + barHeight}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resizes the child by the difference so the view, not the frame, gets the case's size.
        child->resize(child->size() - view->size() + c.viewSize);
        QCoreApplication::processEvents();
        ASSERT_EQ(view->size(), c.viewSize);
        // Positive steps zoom in and negative ones zoom out, so only one of the two loops runs.
        for (int i = 0; i < c.zoomSteps; ++i)
            view->OnZoomIn();
        for (int i = 0; i > c.zoomSteps; --i)
            view->OnZoomOut();
        expectEveryPixelReachable(*view, image);
        EXPECT_EQ(view->horizontalScrollBar()->isVisible(), c.horizontal);
        EXPECT_EQ(view->verticalScrollBar()->isVisible(), c.vertical);
    }
}

}  // namespace
}  // namespace zelvora::test

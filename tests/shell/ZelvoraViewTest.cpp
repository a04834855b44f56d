// The view: the status text of the pixel under the mouse, drawing, zoom, the reset
// of the shared analysis state at construction and the image's lifetime.

#include "tests/shell/ZelvoraViewTestSupport.h"

#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "analysis/core/PixelStatusText.h"

#include <QAction>
#include <QScrollBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelvora::test {
namespace {

// ---- status text ------------------------------------------------------------------

class StatusText : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        image = createImage(SyntheticImage(4, 3).background(60, 70, 80).image());
        ASSERT_NE(image, 0);
        s->imageWidth = 4;
        s->imageHeight = 3;
        s->imageBitsPerPixel = 24;
        s->mapImage = image;
        s->thresholdRed = 12.5f;
        s->thresholdGreen = 7.25f;
        s->thresholdBlue = 50.0f;
        s->pixelMap[1][2] = PixelInfo{200, 150, 100, kGroupA, 0, 3};
        s->pixelMap[2][1] = PixelInfo{9, 8, 255, kGroupB, 0, 0};
        s->pixelMap[3][0] = PixelInfo{1, 2, 30, kBackground, 0, -1};
        NucleiRecord& a = s->nucleiA[3];
        a.centromereLevels[0] = 20.0f;
        a.telomereLevels[0] = 30.5f;
        using enum Quantity;
        for (const Method m : kMethods) {
            a.methodValues[Centromere][m] = 1.5f + indexOf(m);
            a.methodValues[Telomere][m] = -2.25f;
            a.methodValues[Dna][m] = 1234.5f;
            a.methodValues[RedDoublePositive][m] = 17.9f;
            a.methodValues[ColocalizationOfAll][m] = 0.125f;
            a.methodValues[ColocalizationOfRedPositive][m] = 10.0f;
            a.methodValues[ColocalizationOfGreenPositive][m] = 99.999f;
            a.methodValues[ColocalizationExcludingDoubleNegative][m] = -0.5f;
        }
        s->nucleiB[0].methodValues[Centromere][Method::Top5Bot20] = 3.0f;
    }
    void TearDown() override { imaging::ImageDelete(image); }

    std::unique_ptr<AnalysisState> s = AnalysisState::create();
    imaging::ImageHandle image = 0;
};

TEST_F(StatusText, TwentyFourBitPixelsOfTheMapByMethodAndGroup)
{
    struct Case {
        int method;
        QPoint pixel;
        const char* text;
    };
    const Case cases[] = {
        {0, {1, 2}, "#3A, RGB(1,2)=(200,150,100), Top5-Bot20(r,g,b)=(  1.50,  -2.25, 1234.50)"},
        {4, {1, 2}, "#3A, RGB(1,2)=(200,150,100), Top40-Bot40(r,g,b)=(  5.50,  -2.25, 1234.50)"},
        {5, {1, 2},
         "#3A, RGB(1,2)=(200,150,100), T(r,g,b)=( 12.50,   7.25,  50.00), spot_intensity(r,g,b)=(  6.50,  -2.25, "
         "1234.50)"},
        {6, {1, 2}, "#3A, RGB(1,2)=(200,150,100), T(r,g,b)=( 32.50,  37.75,  50.00), spot_area(r,g,b)=(7, -2, 1234)"},
        {7, {1, 2},
         "#3A, RGB(1,2)=(200,150,100), T(r,g,b)=( 32.50,  37.75,  50.00), spot integral(r,g,b)=(8, -2, 1234)"},
        {9, {1, 2},
         "#3A, RGB(1,2)=(200,150,100), T(r,g,b)=( 32.50,  37.75,  50.00), colocal RedView(17)=(  0.12,  10.00, "
         "100.00,  -0.50)"},
        {0, {2, 1}, "#0B, RGB(2,1)=(9,8,255), Top5-Bot20(r,g,b)=(  3.00,   0.00,   0.00)"},
        {6, {3, 0}, "RGB(3,0)=(1,2,30), T(r,g,b)=( 12.50,   7.25,  50.00)"},
        {0, {0, 0}, "RGB(0,0)=(0,0,0), T(r,g,b)=( 12.50,   7.25,  50.00)"},
        // No such method: no nucleus values.
        {-1, {1, 2}, "RGB(1,2)=(200,150,100), T(r,g,b)=( 12.50,   7.25,  50.00)"},
        {11, {1, 2}, "RGB(1,2)=(200,150,100), T(r,g,b)=( 12.50,   7.25,  50.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s->currentMethod = c.method;
        EXPECT_EQ(PixelStatusText(*s, image, c.pixel.x(), c.pixel.y(), true), QString::fromLatin1(c.text));
    }
}

TEST_F(StatusText, ANucleusOwnSpotThresholdsAreSummedAsFloats)
{
    // Added in double these would show 200.03 and 1000.01.
    s->nucleiA[3].centromereLevels[0] = 200.0f;
    s->nucleiA[3].telomereLevels[0] = 1000.0f;
    s->thresholdRed = 0.025f;
    s->thresholdGreen = 0.015f;
    const char* const expected[] = {
        "#3A, RGB(1,2)=(200,150,100), T(r,g,b)=(200.02, 1000.02,  50.00), spot_area(r,g,b)=(7, -2, 1234)",
        "#3A, RGB(1,2)=(200,150,100), T(r,g,b)=(200.02, 1000.02,  50.00), colocal AreaView(17)=(  0.12,  10.00, "
        "100.00,  -0.50)",
    };
    const int methods[] = {6, 8};
    for (int i = 0; i < 2; ++i) {
        s->currentMethod = methods[i];
        EXPECT_EQ(PixelStatusText(*s, image, 1, 2, true), QString::fromLatin1(expected[i]));
    }
}

TEST_F(StatusText, WithoutTheMapATwentyFourBitPixelShowsItsOwnValues)
{
    EXPECT_EQ(PixelStatusText(*s, image, 1, 2, false), QStringLiteral("RGB(1,2)=(80,70,60)"));
}

TEST_F(StatusText, AValueThatIsNoNumberIsShownWithoutUndefinedConversion)
{
    s->currentMethod = indexOf(Method::SpotArea);
    s->nucleiA[3].methodValues[Quantity::Centromere][Method::SpotArea] = std::numeric_limits<float>::quiet_NaN();
    s->nucleiA[3].methodValues[Quantity::Telomere][Method::SpotArea] = std::numeric_limits<float>::infinity();
    s->nucleiA[3].methodValues[Quantity::Dna][Method::SpotArea] = -3.0e9f;
    const QString text = PixelStatusText(*s, image, 1, 2, true);
    EXPECT_TRUE(text.endsWith(QStringLiteral("spot_area(r,g,b)=(-2147483648, -2147483648, -2147483648)")))
        << text.toStdString();
}

TEST(StatusTextPalette, PaletteImagesShowTheirEntryWhateverTheMethod)
{
    EnsureApplication();
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(10, 20, 30)});
    indexed.fill(0);
    indexed.setPixel(1, 0, 1);
    indexed.setPixel(2, 1, 2);
    QImage mono(2, 2, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.fill(0);
    mono.setPixel(1, 1, 1);
    struct Case {
        QImage pixels;
        QPoint pixel;
        const char* text;
    };
    const Case cases[] = {
        {indexed, {1, 0}, "RGB(1,0)=(255,0,0)"},
        {indexed, {2, 1}, "RGB(2,1)=(10,20,30)"},
        {mono, {0, 0}, "RGB(0,0)=(255,255,255)"},
        {mono, {1, 1}, "RGB(1,1)=(0,0,0)"},
    };
    auto state = AnalysisState::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const imaging::ImageHandle image = createImage(c.pixels);
        ASSERT_NE(image, 0);
        state->mapImage = image;  // a palette image never reads the map
        for (int method : {0, 6, 10}) {
            state->currentMethod = method;
            EXPECT_EQ(PixelStatusText(*state, image, c.pixel.x(), c.pixel.y(), true), QString::fromLatin1(c.text));
        }
        imaging::ImageDelete(image);
    }
}

TEST(ViewStatusBar, MovingOverAnImageWritesThePaneAndOutsideEmptiesIt)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    ViewFixture::move(*view, QPoint(40, 35));
    EXPECT_EQ(f.frame().messageText(), QStringLiteral("RGB(40,35)=(12,12,180), T(r,g,b)=( 50.00,  50.00,  50.00)"));
    // Beyond the image's lower right corner (the drawing area is larger than it).
    const QPoint corner = ViewFixture::deviceOf(*view, QPoint(159, 119));
    ViewFixture::send(*view, QEvent::MouseMove, corner + QPoint(40, 40), Qt::NoButton);
    EXPECT_EQ(f.frame().messageText(), QString());

    QImage greyPixels(20, 10, QImage::Format_Grayscale8);
    greyPixels.fill(QColor(13, 13, 13));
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
    EXPECT_EQ(f.app->drawnImage, view->GetDocument()->image);
    EXPECT_EQ(view->GetDocument()->dibHeader.width, 160);
    EXPECT_EQ(view->GetDocument()->dibHeader.height, 120);
    EXPECT_EQ(view->GetDocument()->dibHeader.bitCount, 24);
    QRect rect;
    ASSERT_EQ(imaging::DisplayGetDeviceRect(view->GetDocument()->image, rect), 0);
    EXPECT_EQ(rect, view->clientRect());
}

TEST(ViewZoom, ZoomStepsByTwentyFiveAndNeverBelowTwentyFive)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    const imaging::ImageHandle image = view->GetDocument()->image;
    ASSERT_EQ(view->zoomPercent, 125);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        f.frame().registry().execute(cmd::ZoomOut);
        int zoom = 0;
        ASSERT_EQ(imaging::DisplayGetZoom(image, zoom), 0);
        EXPECT_EQ(zoom, view->zoomPercent);
        seen.push_back(view->zoomPercent);
    }
    EXPECT_THAT(seen, ::testing::ElementsAre(100, 75, 50, 25, 25));
    f.frame().registry().execute(cmd::ZoomIn);
    EXPECT_EQ(view->zoomPercent, 50);
    view->zoomPercent = 40;
    view->OnZoomOut();
    EXPECT_EQ(view->zoomPercent, 25);
}

// ---- construction and lifetime -----------------------------------------------------------

TEST(ViewConstruction, ANewViewResetsTheAnalysisUnlessAnAnalysisAwaitsItsReplay)
{
    ViewFixture f;
    AnalysisState& s = f.state();
    const auto dirty = [&] {
        s.thresholdBlue = 80.0f;
        s.thresholdRed = 3.0f;
        s.lastNucleiA = 4;
        s.lastNucleiB = 2;
        s.excludeDonutHoles = 1;
        s.currentMethod = 7;
        s.spotPromptOff = 1;
    };
    dirty();
    f.app->NewDocument();
    EXPECT_EQ(s.thresholdBlue, 50.0f);
    EXPECT_EQ(s.thresholdRed, 50.0f);
    EXPECT_EQ(s.lastNucleiA, -1);
    EXPECT_EQ(s.lastNucleiB, -1);
    EXPECT_EQ(s.excludeDonutHoles, 0);
    EXPECT_EQ(s.currentMethod, 0);
    EXPECT_EQ(s.spotPromptOff, 0);

    dirty();
    s.analysisLoaded = 1;
    f.app->NewDocument();
    EXPECT_EQ(s.thresholdBlue, 80.0f);
    EXPECT_EQ(s.lastNucleiA, 4);
    EXPECT_EQ(s.lastNucleiB, 2);
    EXPECT_EQ(s.excludeDonutHoles, 1);
    EXPECT_EQ(s.currentMethod, 0);
    EXPECT_EQ(s.spotPromptOff, 0);
    s.analysisLoaded = 0;

    ZelvoraView* view = f.currentView();
    EXPECT_EQ(view->zoomPercent, 0);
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
    ChildFrm* second = f.app->NewWindow(*document);
    ASSERT_NE(second, nullptr);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(imaging::ImageIsValid(image));
    EXPECT_TRUE(imaging::ImageIsValid(source));
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    child->showNormal();
    QCoreApplication::processEvents();
    const QSize full = view->size();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    // Zoomed in so that a small window shows only part of the image.
    for (int i = 0; i < 6; ++i)
        view->OnZoomIn();
    child->resize(child->size() - full + QSize(200, 150));
    QCoreApplication::processEvents();
    view->repaint();
    ASSERT_TRUE(view->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_EQ(view->clientRect().width(), view->width() - view->verticalScrollBar()->width());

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

    h->setValue(h->maximum());
    v->setValue(v->maximum());
    (void)imaging::DisplayDeviceToImage(handle, client.bottomRight(), pixel);
    if (h->isVisible()) {
        EXPECT_EQ(pixel.x(), last.x());
    }
    if (v->isVisible()) {
        EXPECT_EQ(pixel.y(), last.y());
    }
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
        while (view->zoomPercent * image.width() / 100 <= view->width() ||
               view->zoomPercent * image.height() / 100 <= view->height())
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
    while (view->zoomPercent > 125)
        view->OnZoomOut();

    const int bar = view->verticalScrollBar()->sizeHint().width();
    const int barHeight = view->horizontalScrollBar()->sizeHint().height();
    struct Case {
        const char* what;
        int zoomSteps;  // from the 125 % of the case before
        QSize viewSize;
        bool horizontal;
        bool vertical;
    };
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
        child->resize(child->size() - view->size() + c.viewSize);
        QCoreApplication::processEvents();
        ASSERT_EQ(view->size(), c.viewSize);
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

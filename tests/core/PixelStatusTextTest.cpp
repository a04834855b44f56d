// The status-bar text of the pixel under the mouse: a 24-bit pixel of the map with
// its nucleus's values by method and group, the thresholds summed as floats, a pixel
// without the map, values that are no number, and palette images.

#include "core/AnalysisState.h"
#include "core/Methods.h"
#include "core/PixelStatusText.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/support/SyntheticImage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QString>

#include <limits>
#include <memory>

namespace zelvora::test {
namespace {

// Each test gets a fresh state and a 4 x 3 image of one colour that also serves as the map. Three
// pixels of the map are set, and nucleus 3 of group A is filled so that every method has a value
// to show.
class StatusText : public ::testing::Test {
protected:
    void SetUp() override
    {
        image = createImage(SyntheticImage(4, 3).background(60, 70, 80).image());
        ASSERT_NE(image, 0);
        s->imageWidth = 4;
        s->imageHeight = 3;
        s->imageBitsPerPixel = 24;
        s->mapImage = image;
        s->thresholdRed = 12.5f;
        s->thresholdGreen = 7.25f;
        s->thresholdBlue = 50.0f;
        // The map is indexed [x][y], so this entry is what RGB(1,2) shows. Its last field, 3,
        // picks nucleiA[3] and gives the "#3A" prefix.
        s->pixelMap[1][2] = PixelInfo{200, 150, 100, kGroupA, 0, 3};
        s->pixelMap[2][1] = PixelInfo{9, 8, 255, kGroupB, 0, 0};
        // A background pixel with index -1 shows no nucleus and only the global thresholds,
        // whatever the method.
        s->pixelMap[3][0] = PixelInfo{1, 2, 30, kBackground, 0, -1};
        // These levels are added to the red and green thresholds for the area, integral and
        // colocalization methods: 12.5 + 20 = 32.5 and 7.25 + 30.5 = 37.75, while blue stays at
        // 50.
        NucleiRecord& a = s->nucleiA[3];
        a.centromereLevels[0] = 20.0f;
        a.telomereLevels[0] = 30.5f;
        using enum Quantity;
        for (const Method m : kMethods) {
            // Adding the method's index gives each method a distinct red value, so the expected
            // text proves which column was read: Top5Bot20 shows 1.50, Top40Bot40 5.50 and
            // SpotIntensity 6.50.
            a.methodValues[Centromere][m] = 1.5f + indexOf(m);
            a.methodValues[Telomere][m] = -2.25f;
            a.methodValues[Dna][m] = 1234.5f;
            // This value is shown truncated in brackets after the colocalization view's name, so
            // 17.9 appears as 17.
            a.methodValues[RedDoublePositive][m] = 17.9f;
            a.methodValues[ColocalizationOfAll][m] = 0.125f;
            a.methodValues[ColocalizationOfRedPositive][m] = 10.0f;
            // 99.999 checks rounding to two decimals: it prints as 100.00.
            a.methodValues[ColocalizationOfGreenPositive][m] = 99.999f;
            a.methodValues[ColocalizationExcludingDoubleNegative][m] = -0.5f;
        }
        // Group B's nucleus 0 gets only this value, so its other two columns print as 0.00.
        s->nucleiB[0].methodValues[Centromere][Method::Top5Bot20] = 3.0f;
    }
    void TearDown() override { imaging::ImageDelete(image); }

    std::unique_ptr<AnalysisState> s = AnalysisState::create();
    imaging::ImageHandle image = 0;
};

TEST_F(StatusText, TwentyFourBitPixelsOfTheMapByMethodAndGroup)
{
    using enum Method;
    struct Case {
        Method method;
        QPoint pixel;
        const char* text;
    };
    // Spot area and integral print integers truncated toward zero (7.5 as 7, -2.25 as -2, 1234.5
    // as 1234). For a nucleus, the Top-Bottom methods print no thresholds, but pixels outside any
    // nucleus, such as (3,0) and the unset (0,0), show the global ones.
    const Case cases[] = {
        {Top5Bot20, {1, 2}, "#3A, RGB(1,2)=(200,150,100), Top5-Bot20(r,g,b)=(  1.50,  -2.25, 1234.50)"},
        {Top40Bot40, {1, 2}, "#3A, RGB(1,2)=(200,150,100), Top40-Bot40(r,g,b)=(  5.50,  -2.25, 1234.50)"},
        {SpotIntensity, {1, 2},
         "#3A, RGB(1,2)=(200,150,100), T(r,g,b)=( 12.50,   7.25,  50.00), spot_intensity(r,g,b)=(  6.50,  -2.25, "
         "1234.50)"},
        {SpotArea, {1, 2}, "#3A, RGB(1,2)=(200,150,100), T(r,g,b)=( 32.50,  37.75,  50.00), spot_area(r,g,b)=(7, -2, 1234)"},
        {SpotIntegral, {1, 2},
         "#3A, RGB(1,2)=(200,150,100), T(r,g,b)=( 32.50,  37.75,  50.00), spot integral(r,g,b)=(8, -2, 1234)"},
        {ColocalRedView, {1, 2},
         "#3A, RGB(1,2)=(200,150,100), T(r,g,b)=( 32.50,  37.75,  50.00), colocal RedView(17)=(  0.12,  10.00, "
         "100.00,  -0.50)"},
        {Top5Bot20, {2, 1}, "#0B, RGB(2,1)=(9,8,255), Top5-Bot20(r,g,b)=(  3.00,   0.00,   0.00)"},
        {SpotArea, {3, 0}, "RGB(3,0)=(1,2,30), T(r,g,b)=( 12.50,   7.25,  50.00)"},
        {Top5Bot20, {0, 0}, "RGB(0,0)=(0,0,0), T(r,g,b)=( 12.50,   7.25,  50.00)"},
        // No such method: no nucleus values.
        {static_cast<Method>(-1), {1, 2}, "RGB(1,2)=(200,150,100), T(r,g,b)=( 12.50,   7.25,  50.00)"},
        {static_cast<Method>(11), {1, 2}, "RGB(1,2)=(200,150,100), T(r,g,b)=( 12.50,   7.25,  50.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s->currentMethod = c.method;
        // The last argument, true, reads the map. Methods outside the known range fall back to the
        // text of a pixel with no nucleus.
        EXPECT_EQ(PixelStatusText(*s, image, c.pixel.x(), c.pixel.y(), true), QString::fromLatin1(c.text));
    }
}

TEST_F(StatusText, ANucleusOwnSpotThresholdsAreSummedAsFloats)
{
    // Added in double these would show 200.03 and 1000.01.
    s->nucleiA[3].centromereLevels[0] = 200.0f;
    s->nucleiA[3].telomereLevels[0] = 1000.0f;
    // Each sum is taken in float, 200.0f + 0.025f and 1000.0f + 0.015f, and only that precision
    // gives the expected 200.02 and 1000.02.
    s->thresholdRed = 0.025f;
    s->thresholdGreen = 0.015f;
    const char* const expected[] = {
        "#3A, RGB(1,2)=(200,150,100), T(r,g,b)=(200.02, 1000.02,  50.00), spot_area(r,g,b)=(7, -2, 1234)",
        "#3A, RGB(1,2)=(200,150,100), T(r,g,b)=(200.02, 1000.02,  50.00), colocal AreaView(17)=(  0.12,  10.00, "
        "100.00,  -0.50)",
    };
    // AreaView's header shows the same 17, taken from the red double positive value, as RedView
    // does.
    const Method methods[] = {Method::SpotArea, Method::ColocalAreaView};
    for (int i = 0; i < 2; ++i) {
        s->currentMethod = methods[i];
        EXPECT_EQ(PixelStatusText(*s, image, 1, 2, true), QString::fromLatin1(expected[i]));
    }
}

TEST_F(StatusText, WithoutTheMapATwentyFourBitPixelShowsItsOwnValues)
{
    // With false, the image's own pixel is read and no threshold or nucleus is shown. The channels
    // come out in reverse of background()'s arguments, so (60,70,80) shows as (80,70,60).
    EXPECT_EQ(PixelStatusText(*s, image, 1, 2, false), QStringLiteral("RGB(1,2)=(80,70,60)"));
}

TEST_F(StatusText, AValueThatIsNoNumberIsShownWithoutUndefinedConversion)
{
    s->currentMethod = Method::SpotArea;
    // NaN, +infinity and -3e9 all lie outside int range, and each prints as -2147483648.
    s->nucleiA[3].methodValues[Quantity::Centromere][Method::SpotArea] = std::numeric_limits<float>::quiet_NaN();
    s->nucleiA[3].methodValues[Quantity::Telomere][Method::SpotArea] = std::numeric_limits<float>::infinity();
    s->nucleiA[3].methodValues[Quantity::Dna][Method::SpotArea] = -3.0e9f;
    const QString text = PixelStatusText(*s, image, 1, 2, true);
    EXPECT_TRUE(text.endsWith(QStringLiteral("spot_area(r,g,b)=(-2147483648, -2147483648, -2147483648)")))
        << text.toStdString();
}

TEST(StatusTextPalette, PaletteImagesShowTheirEntryWhateverTheMethod)
{
    // Index 0 is black and fill(0) puts every pixel on it, so only the two pixels set below
    // differ.
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(10, 20, 30)});
    indexed.fill(0);
    indexed.setPixel(1, 0, 1);
    indexed.setPixel(2, 1, 2);
    // In this table index 0 is white, so the filled pixels show 255s.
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
        // The ASSERT ends the test on a failed handle; images from earlier rounds were already
        // deleted at the end of their round.
        ASSERT_NE(image, 0);
        state->mapImage = image;  // a palette image never reads the map
        // The three methods cover the Top-Bottom, spot and colocalization kinds, and the text must
        // be the same for each.
        for (const Method method : {Method::Top5Bot20, Method::SpotArea, Method::ColocalGreenView}) {
            state->currentMethod = method;
            EXPECT_EQ(PixelStatusText(*state, image, c.pixel.x(), c.pixel.y(), true), QString::fromLatin1(c.text));
        }
        imaging::ImageDelete(image);
    }
}

}  // namespace
}  // namespace zelvora::test

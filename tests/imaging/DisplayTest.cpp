/*
 * Exercises the imaging library's display layer: per-image zoom and scroll, the mapping between
 * device and image pixels, drawing an image through a QPainter, a mark painter called after the
 * pixels, rectangle fitting, per-image options and the zoom tool's mouse input. Each fixture test
 * starts from a 20 by 16 pattern image whose colours patternColour can recompute, so any device
 * pixel can be checked against the image pixel the transform names. Functions return 0 on success;
 * a failing call returns non-zero and leaves its code for errorCodes to read. The mark painter is
 * set without an image handle, so TearDown clears it after every test.
 */
#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/imaging/ImageTestSupport.h"

#include <QPainter>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace imaging;
using zelvora::test::errorCodes;
using zelvora::test::patternColour;
using zelvora::test::patternImage;
using ::testing::ElementsAre;

namespace {

// Grey fill laid down before every draw, so a device pixel the draw left alone can be told apart
// from an image pixel.
constexpr QRgb kBackground = 0xff808080;

class Display : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ImageCreate(patternImage(20, 16), image), 0); }
    void TearDown() override
    {
        // A lambda left in place here would keep references to the locals of the test that set it.
        DisplaySetMarkPainter({});
        (void)ImageDelete(image);
    }

    // Draws into a fresh device filled with kBackground; the 48 by 40 default is larger than the
    // rects used, so pixels outside them show what the draw left alone.
    QImage render(QSize size = {48, 40})
    {
        QImage device(size, QImage::Format_RGB32);
        device.fill(kBackground);
        QPainter painter(&device);
        EXPECT_EQ(DisplayDrawImage(image, painter), 0);
        return device;
    }

    // Stays 0 until ImageCreate fills it in.
    ImageHandle image = 0;
};

}  // namespace

TEST_F(Display, EveryDevicePixelShowsTheImagePixelTheTransformNames)
{
    (void)ImageDelete(image);
    // A 60 by 50 image, so that even at 100 % the 30 by 27 rect shows only part of it.
    ASSERT_EQ(ImageCreate(patternImage(60, 50), image), 0);
    const QRect rect(3, 5, 30, 27);
    for (const int zoom : {100, 125, 300}) {
        SCOPED_TRACE(zoom);
        QRect used = rect;
        // SetZoom takes the device rect by reference and may adjust it; a non-empty rect comes
        // back unchanged here.
        ASSERT_EQ(DisplaySetZoom(image, zoom, used), 0);
        EXPECT_EQ(used, rect);
        // The second argument picks the axis, 0 horizontal and 1 vertical, and the last two form
        // the position as (high << 16) | low, here 2 and then 1.
        ASSERT_EQ(DisplayScroll(image, 0, 0, 2), 0);
        ASSERT_EQ(DisplayScroll(image, 1, 0, 1), 0);
        const DisplayTransform transform = DisplayGetTransform(image);
        EXPECT_DOUBLE_EQ(transform.scale, zoom / 100.0);
        EXPECT_EQ(transform.deviceRect, rect);
        EXPECT_EQ(transform.scrollX, 2);
        EXPECT_EQ(transform.scrollY, 1);

        const QImage device = render();
        // Each device pixel shows the pattern colour of the image pixel DisplayDeviceToImage names
        // for it, or the background where it names none.
        for (int y = 0; y < device.height(); ++y) {
            for (int x = 0; x < device.width(); ++x) {
                QPoint pixel;
                const bool shown = DisplayDeviceToImage(image, {x, y}, pixel);
                const QRgb expected = shown ? patternColour(pixel.x(), pixel.y()) : kBackground;
                EXPECT_EQ(device.pixel(x, y), expected) << "device " << x << "," << y << " image " << pixel.x() << "," << pixel.y();
            }
        }
        // a known pixel lands where the transform puts it and maps back to itself
        const QPoint known(7, 9);
        const QPoint at = DisplayImageToDevice(image, known);
        // The device position is the centre of image pixel 7 after a scroll of 2. At 300 % that is
        // 3 + int(5.5 * 3) = 19, and for row 9 after a scroll of 1 it is 5 + int(8.5 * 3) = 30; at
        // 125 % the point is (9, 15).
        const int expectedX = rect.left() + static_cast<int>((7 - 2 + 0.5) * zoom / 100.0);
        const int expectedY = rect.top() + static_cast<int>((9 - 1 + 0.5) * zoom / 100.0);
        EXPECT_EQ(at, QPoint(expectedX, expectedY));
        EXPECT_EQ(device.pixel(at), patternColour(7, 9));
        QPoint back;
        EXPECT_TRUE(DisplayDeviceToImage(image, at, back));
        EXPECT_EQ(back, known);
    }
}

TEST_F(Display, APartialRepaintDrawsTheSamePixelsInsideItsClip)
{
    QRect rect(2, 3, 40, 30);
    // At 175 % image pixels cover fractional device widths, so a clipped draw could round
    // differently from a whole one.
    ASSERT_EQ(DisplaySetZoom(image, 175, rect), 0);
    ASSERT_EQ(DisplayScroll(image, 0, 0, 3), 0);
    const QImage whole = render();
    QImage part(whole.size(), QImage::Format_RGB32);
    part.fill(kBackground);
    const QRect clip(17, 9, 11, 13);
    {
        QPainter painter(&part);
        painter.setClipRect(clip);
        ASSERT_EQ(DisplayDrawImage(image, painter), 0);
    }
    // Inside the clip the partial draw matches the whole draw pixel for pixel; outside it nothing
    // is touched.
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            ASSERT_EQ(part.pixel(x, y), clip.contains(x, y) ? whole.pixel(x, y) : kBackground) << x << "," << y;
        }
    }
}

TEST_F(Display, PaletteAndReducedImagesDrawTheirColoursInsideTheRectOnly)
{
    ImageHandle palette = 0;
    ASSERT_EQ(ImageCreate(zelvora::test::paletteImage(9, 7, 20), palette), 0);
    QRect rect(1, 1, 30, 30);
    // At 200 % the 9 by 7 image covers device columns 1 to 18 and rows 1 to 14 of the 30 by 30
    // rect.
    ASSERT_EQ(DisplaySetZoom(palette, 200, rect), 0);
    QImage device(40, 40, QImage::Format_RGB32);
    device.fill(kBackground);
    {
        QPainter painter(&device);
        ASSERT_EQ(DisplayDrawImage(palette, painter), 0);
    }
    const QImage source = ImageToQImage(palette);
    // Palette entries come out as the same colours that ImageToQImage gives for those pixels.
    EXPECT_EQ(device.pixel(DisplayImageToDevice(palette, {8, 6})), source.pixel(8, 6));
    EXPECT_EQ(device.pixel(DisplayImageToDevice(palette, {3, 2})), source.pixel(3, 2));
    EXPECT_EQ(device.pixel(19, 15), kBackground);  // right of the image, inside the rect
    (void)ImageDelete(palette);

    // at 50 % a plain image still fills its part of the rect and nothing else
    QImage plain(40, 40, QImage::Format_RGB32);
    plain.fill(qRgb(10, 200, 30));
    ImageHandle reduced = 0;
    ASSERT_EQ(ImageCreate(plain, reduced), 0);
    rect = QRect(5, 5, 10, 10);
    // At 50 % the 40 by 40 image would take 20 by 20 device pixels, more than the 10 by 10 rect,
    // so the draw must stop at the rect's border.
    ASSERT_EQ(DisplaySetZoom(reduced, 50, rect), 0);
    device.fill(kBackground);
    {
        QPainter painter(&device);
        ASSERT_EQ(DisplayDrawImage(reduced, painter), 0);
    }
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            ASSERT_EQ(device.pixel(x, y), rect.contains(x, y) ? qRgb(10, 200, 30) : kBackground) << x << "," << y;
        }
    }
    (void)ImageDelete(reduced);
}

TEST_F(Display, MarksAreDrawnOverThePixelsWithTheDisplayTransform)
{
    QRect rect(0, 0, 40, 30);
    ASSERT_EQ(DisplaySetZoom(image, 125, rect), 0);
    int calls = 0;
    DisplayTransform seen;
    // The painter receives the drawn handle, a painter already holding the image pixels and the
    // transform in use, so it can place marks with DisplayImageToDevice.
    DisplaySetMarkPainter([&](ImageHandle drawn, QPainter& painter, const DisplayTransform& transform) {
        ++calls;
        EXPECT_EQ(drawn, image);
        seen = transform;
        painter.fillRect(QRect(DisplayImageToDevice(drawn, {4, 4}), QSize(1, 1)), Qt::red);
    });
    const QImage device = render();
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(seen.scale, 1.25);
    EXPECT_EQ(seen.deviceRect, rect);
    // The red mark covers the image pixel at that position, so marks are drawn after the pixels.
    EXPECT_EQ(device.pixel(DisplayImageToDevice(image, {4, 4})), qRgb(255, 0, 0));

    // Once an empty painter is set, rendering calls nothing and the count stays at 1.
    DisplaySetMarkPainter({});
    (void)render();
    EXPECT_EQ(calls, 1);
}

TEST_F(Display, ScrollZoomAndResizeKeepTheImageInView)
{
    QRect rect(0, 0, 16, 12);  // at 200 % shows 8 x 6 of the 20 x 16 pixels
    ASSERT_EQ(DisplaySetZoom(image, 200, rect), 0);
    // 20 - 8 = 12 and 16 - 6 = 10 are the largest scroll positions, so 5 is kept as given and
    // 0xffff below is cut to 10.
    ASSERT_EQ(DisplayScroll(image, 0, 0, 5), 0);
    EXPECT_EQ(DisplayGetTransform(image).scrollX, 5);
    ASSERT_EQ(DisplayScroll(image, 0, 1, 3), 0);  // (1 << 16) | 3, far past the edge
    EXPECT_EQ(DisplayGetTransform(image).scrollX, 12);
    ASSERT_EQ(DisplayScroll(image, 1, 0, 0xffff), 0);
    EXPECT_EQ(DisplayGetTransform(image).scrollY, 10);
    // Axis 2 is refused, and errorCodes reports exactly one kBadArgument.
    EXPECT_NE(DisplayScroll(image, 2, 0, 0), 0);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));

    // a larger window needs less scrolling; the zoom stays
    QRect bigger(0, 0, 36, 28);
    int zoom = 0;
    ASSERT_EQ(DisplayResize(image, bigger, zoom), 0);
    EXPECT_EQ(zoom, 200);
    EXPECT_EQ(bigger, QRect(0, 0, 36, 28));
    // At 200 % the 36 by 28 rect shows 18 by 14 pixels, so the limits fall to 20 - 18 = 2 and 16 -
    // 14 = 2, and the earlier 12 and 10 are cut down to them.
    EXPECT_EQ(DisplayGetTransform(image).scrollX, 2);
    EXPECT_EQ(DisplayGetTransform(image).scrollY, 2);

    // an empty rectangle keeps the one in use
    QRect none;
    // At 50 % the whole image fits, so scrolling drops to 0.
    ASSERT_EQ(DisplaySetZoom(image, 50, none), 0);
    EXPECT_EQ(none, QRect(0, 0, 36, 28));
    EXPECT_EQ(DisplayGetTransform(image).scrollX, 0);
    int current = 0;
    ASSERT_EQ(DisplayGetZoom(image, current), 0);
    EXPECT_EQ(current, 50);

    // Zero, negative and above-kMaxZoomPercent values are refused, and the zoom stays at 50.
    for (const int bad : {0, -25, kMaxZoomPercent + 1}) {
        EXPECT_NE(DisplaySetZoom(image, bad, none), 0);
        EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));
    }
    ASSERT_EQ(DisplayGetZoom(image, current), 0);
    EXPECT_EQ(current, 50);
}

TEST_F(Display, AtTheScrollLimitTheLastDevicePixelShowsTheLastImagePixel)
{
    struct Case {
        int zoom;
        QRect rect;
        QPoint limit;
    };
    // The 20 x 16 image; at 125 % a 21 x 17 area shows 16.8 x 13.6 pixels: one more
    // step would leave a blank strip after the image instead of its last pixel.
    const Case cases[] = {
        {125, {3, 5, 21, 17}, {3, 2}},
        {300, {0, 0, 10, 10}, {16, 12}},
        {100, {0, 0, 25, 16}, {0, 0}},  // wider than the image, exactly as high
        {100, {0, 0, 20, 15}, {0, 1}},
        {50, {0, 0, 5, 5}, {10, 6}},
    };
    const QPoint last(19, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        QRect rect = c.rect;
        ASSERT_EQ(DisplaySetZoom(image, c.zoom, rect), 0);
        // The limit is the image size less the pixels the rect shows, rounded down and never below
        // 0: at 300 % a 10 by 10 rect shows 3.33 pixels, so 20 - 3.33 gives 16 and 16 - 3.33 gives
        // 12.
        EXPECT_EQ(DisplayScrollLimit(image, rect.size()), c.limit);
        // Asking for 0xffff on both axes clamps scrolling to that limit.
        ASSERT_EQ(DisplayScroll(image, 0, 0, 0xffff), 0);
        ASSERT_EQ(DisplayScroll(image, 1, 0, 0xffff), 0);
        const DisplayTransform transform = DisplayGetTransform(image);
        EXPECT_EQ(QPoint(transform.scrollX, transform.scrollY), c.limit);
        // where the image is cut the area ends on its last pixel, elsewhere it fits
        QPoint pixel;
        (void)DisplayDeviceToImage(image, rect.bottomRight(), pixel);
        const QPoint centre = DisplayImageToDevice(image, last);
        if (c.limit.x() > 0) {
            EXPECT_EQ(pixel.x(), last.x());
        } else {
            EXPECT_LE(centre.x(), rect.right());
        }
        if (c.limit.y() > 0) {
            EXPECT_EQ(pixel.y(), last.y());
        } else {
            EXPECT_LE(centre.y(), rect.bottom());
        }
    }
    // Handle 0 gives a null point, (0, 0).
    EXPECT_EQ(DisplayScrollLimit(0, {10, 10}), QPoint());
}

TEST_F(Display, FitRectKeepsTheAspectRatioCentred)
{
    struct Case {
        QSize imageSize;
        QRect page;
        QRect fitted;
    };
    // The fit is the largest rect of the image's aspect ratio inside the page, centred on the free
    // axis. 20 by 10 in 100 by 100 scales by 5 to 100 by 50, with (100 - 50) / 2 = 25 above it; 30
    // by 20 in 4800 by 6600 scales by 160 to 4800 by 3200, with (6600 - 3200) / 2 = 1700 above it.
    const Case cases[] = {
        {{20, 10}, {0, 0, 100, 100}, {0, 25, 100, 50}},
        {{10, 20}, {0, 0, 100, 100}, {25, 0, 50, 100}},
        {{20, 10}, {10, 10, 40, 100}, {10, 50, 40, 20}},
        {{30, 20}, {0, 0, 4800, 6600}, {0, 1700, 4800, 3200}},
        {{20, 16}, {5, 5, 40, 32}, {5, 5, 40, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.width());
        ImageHandle sized = 0;
        ASSERT_EQ(ImageCreate(patternImage(c.imageSize.width(), c.imageSize.height()), sized), 0);
        QRect rect = c.page;
        ASSERT_EQ(DisplayFitRect(sized, rect, 1), 0);
        EXPECT_EQ(rect, c.fitted);
        (void)ImageDelete(sized);
    }
    QRect rect(0, 0, 10, 10);
    // A third argument of 0 is refused with kBadArgument, and the rect is left as it was.
    EXPECT_NE(DisplayFitRect(image, rect, 0), 0);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));
    EXPECT_EQ(rect, QRect(0, 0, 10, 10));
}

TEST_F(Display, OptionsAreKeptPerImage)
{
    DisplayOptions options;
    ASSERT_EQ(DisplayGetOptions(image, options), 0);
    // A new image starts with all four options at 0.
    EXPECT_EQ(options.a | options.b | options.c | options.d, 0);
    ASSERT_EQ(DisplaySetOptions(image, DisplayOptions{1, 2, 3, 4}), 0);
    ImageHandle other = 0;
    ASSERT_EQ(ImageCreate(patternImage(2, 2), other), 0);
    ASSERT_EQ(DisplayGetOptions(other, options), 0);
    // Options set on one image do not show up on another.
    EXPECT_EQ(options.b, 0);
    ASSERT_EQ(DisplayGetOptions(image, options), 0);
    EXPECT_EQ(options.a, 1);
    EXPECT_EQ(options.b, 2);
    EXPECT_EQ(options.c, 3);
    EXPECT_EQ(options.d, 4);
    (void)ImageDelete(other);
}

TEST_F(Display, ZoomToolZoomsAroundThePointerAndStopsAt25)
{
    ImageHandle large = 0;
    ASSERT_EQ(ImageCreate(patternImage(100, 100), large), 0);
    QRect rect(0, 0, 50, 50);
    ASSERT_EQ(DisplaySetZoom(large, 100, rect), 0);
    ASSERT_EQ(DisplayScroll(large, 0, 0, 10), 0);
    ASSERT_EQ(DisplayScroll(large, 1, 0, 10), 0);
    const QPoint pointer(30, 20);
    QPoint before;
    ASSERT_TRUE(DisplayDeviceToImage(large, pointer, before));
    // Scrolled by 10 on both axes at 100 %, the pointer at (30, 20) shows image pixel (40, 30).
    EXPECT_EQ(before, QPoint(40, 30));

    // A plain left press zooms in by one 25 % step and keeps the same image pixel under the
    // pointer.
    ASSERT_EQ(DisplayMouseInput(large, MouseEvent::LeftDown, pointer, Qt::NoModifier), 0);
    int zoom = 0;
    ASSERT_EQ(DisplayGetZoom(large, zoom), 0);
    EXPECT_EQ(zoom, 125);
    QPoint after;
    ASSERT_TRUE(DisplayDeviceToImage(large, pointer, after));
    EXPECT_EQ(after, before);

    // moves, releases and the right button (the caller's) leave the zoom alone, with
    // or without Shift
    for (const MouseEvent event : {MouseEvent::Move, MouseEvent::LeftUp, MouseEvent::RightDown, MouseEvent::RightUp}) {
        for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier),
                                                      Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            ASSERT_EQ(DisplayMouseInput(large, event, pointer, modifiers), 0);
        }
    }
    ASSERT_EQ(DisplayGetZoom(large, zoom), 0);
    EXPECT_EQ(zoom, 125);

    // Shift with the left press zooms out around the same pixel, down to 25 %.
    const int expected[] = {100, 75, 50, 25, 25};
    for (const int next : expected) {
        ASSERT_EQ(DisplayMouseInput(large, MouseEvent::LeftDown, pointer, Qt::ShiftModifier), 0);
        ASSERT_EQ(DisplayGetZoom(large, zoom), 0);
        EXPECT_EQ(zoom, next);
        if (next == 100) {
            ASSERT_TRUE(DisplayDeviceToImage(large, pointer, after));
            EXPECT_EQ(after, before);
        }
    }
    (void)ImageDelete(large);
}

#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/TextBlock.h"
#include "tests/annotation/AnnotationTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace annotation;
using zelvora::test::TextRecord;

namespace {

constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kRed = 0xffff0000;

class MarkDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        zelvora::test::EnsureGuiApplication();
        LoadAnnotationEngine();
        image = zelvora::test::MakeImage(40, 30, kWhite);
        ASSERT_NE(image, 0);
    }
    void TearDown() override { (void)imaging::ImageDelete(image); }

    MarkHandle addText(MarkAttributes record, const QByteArray& text, std::int32_t orientation = 0)
    {
        MarkHandle mark = kNoMark;
        EXPECT_EQ(ANN_mark_create(image, record, mark), 0);
        EXPECT_EQ(ANN_mark_block_create(image, mark, "OiAnText", EncodeTextBlock(text, orientation)), 0);
        return mark;
    }

    // The image drawn by the image library into a white device of 100 x 80.
    QImage draw(int zoom, QRect rect, int scrollX = 0, int scrollY = 0)
    {
        EXPECT_EQ(imaging::DisplaySetZoom(image, zoom, rect), 0);
        EXPECT_EQ(imaging::DisplayScroll(image, 0, 0, scrollX), 0);
        EXPECT_EQ(imaging::DisplayScroll(image, 1, 0, scrollY), 0);
        QImage device(100, 80, QImage::Format_RGB32);
        device.fill(kWhite);
        QPainter painter(&device);
        EXPECT_EQ(imaging::DisplayDrawImage(image, painter), 0);
        return device;
    }

    // The smallest rectangle holding every pixel that is not white.
    static QRect ink(const QImage& device)
    {
        QRect box;
        for (int y = 0; y < device.height(); ++y) {
            for (int x = 0; x < device.width(); ++x) {
                if (device.pixel(x, y) != kWhite)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    ImageHandle image = 0;
};

}  // namespace

TEST_F(MarkDrawing, TypedTextIsDrawnInItsColourWithinItsBoundsOnly)
{
    // far more text than the bounds hold: what overflows is clipped (the underline
    // runs on to the right edge)
    (void)imaging::ImageDelete(image);
    image = zelvora::test::MakeImage(80, 60, kWhite);
    MarkAttributes record = TextRecord(4, 3, 24, 17);
    record.font.underline = 1;
    addText(record, "8888888888888\r\n88888888");
    // hidden marks, text and shape, where nothing else is
    MarkAttributes hidden = TextRecord(28, 18, 38, 28);
    hidden.visible = 0;
    addText(hidden, "8888");
    MarkAttributes rectangle = TextRecord(4, 18, 20, 28);
    rectangle.markType = mark_type::kFilledRectangle;
    rectangle.visible = 0;
    addText(rectangle, "8888");

    // zoom 200 %, scrolled by (2, 1), shown from device point (5, 5): the bounds
    // cover device columns 9..48 and rows 9..36
    const QImage device = draw(200, QRect(5, 5, 80, 60), 2, 1);
    ASSERT_EQ(imaging::DisplayGetTransform(image).scrollX, 2);
    const QRect bounds(9, 9, 40, 28);
    int red = 0;
    int outside = 0;
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            const QRgb pixel = device.pixel(x, y);
            if (!bounds.contains(x, y))
                outside += pixel != kWhite ? 1 : 0;
            else
                red += pixel == kRed ? 1 : 0;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(red, 40);
    // the text starts at the top-left corner and overflows to the right edge
    const QRect drawn = ink(device);
    EXPECT_LE(drawn.left(), bounds.left() + 3);
    EXPECT_LE(drawn.top(), bounds.top() + 10);
    EXPECT_EQ(drawn.right(), bounds.right());
}

TEST_F(MarkDrawing, TextScalesWithTheDisplayAndTurnsWithItsOrientation)
{
    addText(TextRecord(0, 0, 30, 25), "8");
    const QRect at100 = ink(draw(100, QRect(0, 0, 100, 80)));
    const QRect at300 = ink(draw(300, QRect(0, 0, 100, 80)));
    ASSERT_FALSE(at100.isEmpty());
    ASSERT_FALSE(at300.isEmpty());
    const double ratio = static_cast<double>(at300.height()) / at100.height();
    EXPECT_GT(ratio, 2.4);
    EXPECT_LT(ratio, 3.6);

    // a quarter turn counter-clockwise: a line of text stands upright, from the
    // bottom-left corner
    (void)imaging::ImageDelete(image);
    image = zelvora::test::MakeImage(40, 30, kWhite);
    addText(TextRecord(0, 0, 30, 25), "88888", 900);
    const QRect turned = ink(draw(100, QRect(0, 0, 100, 80)));
    ASSERT_FALSE(turned.isEmpty());
    EXPECT_GT(turned.height(), turned.width());
    EXPECT_GE(turned.bottom(), 20);
    EXPECT_LE(turned.left(), 3);
}

TEST_F(MarkDrawing, MarksAreDrawnOnPrintedPagesToo)
{
    addText(TextRecord(0, 0, 40, 30), "88");
    ASSERT_EQ(imaging::DisplaySetDeviceRect(image, QRect(0, 0, 80, 60)), 0);
    QImage page(80, 60, QImage::Format_RGB32);
    page.fill(kWhite);
    QPainter painter(&page);
    ASSERT_EQ(imaging::PrintImageToDevice(image, painter), 0);
    painter.end();
    EXPECT_FALSE(ink(page).isEmpty());
}

TEST_F(MarkDrawing, ASelectedMarkIsFramedOnScreenButNotOnPaper)
{
    (void)imaging::ImageDelete(image);
    constexpr QRgb kGrey = 0xff808080;
    image = zelvora::test::MakeImage(40, 30, kGrey);
    // A text mark without text draws nothing itself: only its frame shows.
    const MarkHandle mark = addText(TextRecord(10, 8, 20, 16), "");
    const auto drawn = [&] {
        QImage device(100, 80, QImage::Format_RGB32);
        device.fill(kGrey);
        QPainter painter(&device);
        EXPECT_EQ(imaging::DisplayDrawImage(image, painter), 0);
        return device;
    };
    QRect rect(0, 0, 100, 80);
    ASSERT_EQ(imaging::DisplaySetZoom(image, 200, rect), 0);
    const QImage unselected = drawn();

    ASSERT_EQ(ANN_mark_select(image, mark, 1), 0);
    const QImage selected = drawn();
    // At 200 % the bounds cover device columns 20..39 and rows 16..31: the frame runs
    // one pixel outside, black dots on white.
    const QRect frame(19, 15, 22, 18);
    int black = 0;
    int white = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            const QRgb pixel = selected.pixel(x, y);
            const bool onFrame = frame.contains(x, y) && !frame.adjusted(1, 1, -1, -1).contains(x, y);
            if (!onFrame) {
                EXPECT_EQ(pixel, unselected.pixel(x, y)) << x << "," << y;
                continue;
            }
            black += pixel == 0xff000000 ? 1 : 0;
            white += pixel == 0xffffffff ? 1 : 0;
        }
    }
    EXPECT_EQ(black + white, 2 * (22 + 18) - 4);
    EXPECT_GT(black, 20);
    EXPECT_GT(white, 20);

    // Printed, or hidden, it has no frame.
    QImage page(80, 60, QImage::Format_RGB32);
    page.fill(kGrey);
    QPainter painter(&page);
    ASSERT_EQ(imaging::PrintImageToDevice(image, painter), 0);
    painter.end();
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(page.pixel(x, y), kGrey) << x << "," << y;
    ASSERT_EQ(ANN_mark_visible(image, mark, 0), 0);
    EXPECT_EQ(drawn(), unselected);
}

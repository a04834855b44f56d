/*
 * Tests line, rectangle and area reads and writes of the imaging library on images from
 * createDepthImage, whose expected pixels come from depthValue and depthPixel. Line reads go
 * through readLine, which sizes a buffer for 64 pixels and cuts it to the count returned, and
 * bytesOf builds the matching expected bytes. Refusals are checked by return code and, where
 * shown, by the single code left on the error stack. Rectangles are given as left, top, right and
 * bottom with both edges inclusive, as the sizes worked out below show.
 */
#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/imaging/ImageTestSupport.h"
#include "tests/support/DepthImages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace imaging;
using zelvora::test::createDepthImage;
using zelvora::test::depthPixel;
using zelvora::test::depthValue;
using zelvora::test::errorCodes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

std::vector<std::uint8_t> readLine(ImageHandle image, int x0, int y0, int x1, int y1, int bytesPerPixel,
                                   std::int32_t& count)
{
    // The 0xEE fill marks bytes never written, but only the first count pixels are compared after
    // the resize.
    std::vector<std::uint8_t> buffer(64 * static_cast<std::size_t>(bytesPerPixel), 0xEE);
    EXPECT_EQ(PixelReadLine(image, x0, y0, x1, y1, buffer.data(), buffer.size(), count), 0);
    buffer.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(bytesPerPixel));
    return buffer;
}

std::vector<std::uint8_t> bytesOf(int bits, const std::vector<QPoint>& points)
{
    std::vector<std::uint8_t> bytes;
    for (const QPoint& p : points) {
        const PixelValue v = depthValue(bits, p.x(), p.y());
        bytes.push_back(v[0]);
        if (bits == 24) {
            bytes.push_back(v[1]);
            bytes.push_back(v[2]);
        }
    }
    return bytes;
}

}  // namespace

TEST(PixelLines, ReadGivesThePixelsAlongTheLineBothEndsIncluded)
{
    struct Case {
        int x0, y0, x1, y1;
        std::vector<QPoint> points;
    };
    // In the slanted case y moves 5/6 of a row per column, and the offset from the start point
    // rounds halves up. At x 3 the offset is 2.5, which gives row 5 going forward but row 4 coming
    // back from 6,7, so the reversed line is not the same set of pixels.
    const std::vector<Case> cases = {
        // the slanted line the pixel command reads: x walks, y rounds to the nearest row
        {0, 2, 6, 7, {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 5}, {5, 6}, {6, 7}}},
        {6, 7, 0, 2, {{6, 7}, {5, 6}, {4, 5}, {3, 4}, {2, 4}, {1, 3}, {0, 2}}},
        {3, 1, 3, 4, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        {4, 0, 1, 0, {{4, 0}, {3, 0}, {2, 0}, {1, 0}}},
        {2, 2, 2, 2, {{2, 2}}},
    };
    for (const int bits : {8, 24}) {
        const ImageHandle image = createDepthImage(bits, 8, 8);
        for (const Case& c : cases) {
            std::int32_t count = 0;
            const auto bytes = readLine(image, c.x0, c.y0, c.x1, c.y1, bits == 24 ? 3 : 1, count);
            // Both ends count, so a line from a point to itself has one pixel.
            EXPECT_EQ(count, static_cast<int>(c.points.size()));
            EXPECT_EQ(bytes, bytesOf(bits, c.points)) << bits << " bits, line from " << c.x0 << "," << c.y0;
        }
        (void)ImageDelete(image);
    }
}

TEST(PixelLines, WriteThenReadRoundTripsAndABadIndexWritesNothing)
{
    const ImageHandle colour = createDepthImage(24, 8, 8);
    const std::vector<std::uint8_t> line = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // From 5,1 to 3,3 the pixels are (5,1), (4,2) and (3,3), and each one takes the next three
    // bytes of line.
    ASSERT_EQ(PixelWriteLine(colour, 5, 1, 3, 3, line.data(), 3), 0);
    PixelValue pixel{};
    ASSERT_EQ(PixelRead(colour, 4, 2, pixel), 0);
    EXPECT_EQ(pixel, (PixelValue{4, 5, 6}));
    ASSERT_EQ(PixelRead(colour, 3, 3, pixel), 0);
    EXPECT_EQ(pixel, (PixelValue{7, 8, 9}));
    (void)ImageDelete(colour);

    const ImageHandle fourBit = createDepthImage(4, 8, 8);
    const std::uint64_t revision = ImageGetRevision(fourBit);
    const std::vector<std::uint8_t> indexes = {1, 2, 16};  // 16 is past the 16 entries
    // The whole write is refused; the unchanged revision shows that indexes 1 and 2 were not
    // written either.
    EXPECT_EQ(PixelWriteLine(fourBit, 0, 0, 2, 0, indexes.data(), 3), 1);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kPaletteIndexOutOfRange));
    EXPECT_EQ(ImageGetRevision(fourBit), revision);
    (void)ImageDelete(fourBit);
}

TEST(PixelLines, EndsOutsideTheImageOrAShortBufferAreRefused)
{
    const ImageHandle image = createDepthImage(24, 8, 8);
    std::vector<std::uint8_t> buffer(30);
    std::int32_t count = -1;
    // x1 8 lies past the 8-pixel width, and the count is reset to 0 on refusal rather than left at
    // -1.
    EXPECT_EQ(PixelReadLine(image, 0, 0, 8, 0, buffer.data(), buffer.size(), count), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(PixelReadLine(image, 0, 0, 7, 0, buffer.data(), 23, count), 1);  // 8 pixels need 24 bytes
    // An end at y -1 is refused.
    EXPECT_EQ(PixelWriteLine(image, 0, -1, 3, 0, buffer.data(), 4), 1);
    EXPECT_EQ(PixelWriteLine(image, 0, 0, 3, 0, buffer.data(), 3), 1);  // 4 pixels, 3 given
    // After the four refusals the stack holds one kBadArgument.
    EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));
    (void)ImageDelete(image);
}

TEST(PixelRects, ReadPacksRowsAtTheImageDepthLeftmostPixelHighest)
{
    const PixelRect rect{1, 2, 10, 4};  // 10 pixels a row, 3 rows
    for (const int bits : {1, 4, 8, 24}) {
        const ImageHandle image = createDepthImage(bits, 12, 6);
        ASSERT_NE(image, 0);
        // Rows are packed with no padding: 10 pixels take 30 bytes at 24 bits, 10 at 8, 5 at 4 and
        // 2 at 1, where the last 6 low bits go unused.
        const std::size_t rowBytes = bits == 24 ? 30 : bits == 8 ? 10 : bits == 4 ? 5 : 2;
        std::vector<std::uint8_t> expected(rowBytes * 3, 0);
        for (int r = 0; r < 3; ++r) {
            for (int i = 0; i < 10; ++i) {
                const int x = rect.left + i;
                const int y = rect.top + r;
                std::uint8_t* row = expected.data() + rowBytes * static_cast<std::size_t>(r);
                if (bits == 24) {
                    const PixelValue v = depthValue(24, x, y);
                    std::copy(v.begin(), v.end(), row + 3 * i);
                } else {
                    // Pixel i goes in byte i / perByte, shifted so the leftmost pixel takes the
                    // highest bits: at 4 bits pixel 0 shifts by 4 and pixel 1 by 0, and at 1 bit
                    // pixel 0 shifts by 7.
                    const int perByte = 8 / bits;
                    row[i / perByte] |= static_cast<std::uint8_t>(depthPixel(bits, x, y)
                                                                  << (bits * (perByte - 1 - i % perByte)));
                }
            }
        }
        std::size_t size = 0;
        ASSERT_EQ(PixelRectBufferSize(image, rect, 1, size), 0);
        EXPECT_EQ(size, expected.size()) << bits;
        // The 0xAB fill makes the check fail unless the read writes every byte, unused bits
        // included.
        std::vector<std::uint8_t> buffer(size, 0xAB);
        ASSERT_EQ(PixelReadRect(image, rect, buffer.data(), buffer.size(), 1), 0);
        EXPECT_EQ(buffer, expected) << bits << " bits";
        (void)ImageDelete(image);
    }
}

TEST(PixelRects, CornersOutsideTheImageShortBuffersAndOtherModesAreRefused)
{
    const ImageHandle image = createDepthImage(24, 12, 6);
    std::size_t size = 0;
    // Right 12 lies past the 12-pixel width and is refused with kRectOutsideImage.
    EXPECT_EQ(PixelRectBufferSize(image, PixelRect{0, 0, 12, 5}, 1, size), 1);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kRectOutsideImage));
    // Mode 2 is refused; every size and read here uses mode 1.
    EXPECT_EQ(PixelRectBufferSize(image, PixelRect{0, 0, 1, 1}, 2, size), 1);
    std::vector<std::uint8_t> buffer(11);
    // {0, 0, 1, 1} covers two rows of two 24-bit pixels, 6 bytes a row.
    EXPECT_EQ(PixelReadRect(image, PixelRect{0, 0, 1, 1}, buffer.data(), buffer.size(), 1), 1);  // needs 12
    EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));
    (void)ImageDelete(image);
}

TEST(PixelAreaStatistic, ColourImagesPerChannelAndMode)
{
    // Pixels (red, green, blue): (10, 200, 0), (20, 100, 255), (31, 0, 1), centre at (1, 0).
    QImage pixels(3, 1, QImage::Format_RGB32);
    pixels.setPixel(0, 0, qRgb(10, 200, 0));
    pixels.setPixel(1, 0, qRgb(20, 100, 255));
    pixels.setPixel(2, 0, qRgb(31, 0, 1));
    ImageHandle image = 0;
    ASSERT_EQ(ImageCreate(pixels, image), 0);
    // Right 2 is inclusive, so the area holds all three pixels.
    const PixelRect all{0, 0, 2, 0};
    struct Case {
        int channel, mode;
        PixelValue expected;  // blue, green, red
    };
    // Each channel is reduced on its own, so darkest takes blue 0 and green 0 from different
    // pixels. Intensity is the truncated mean of the three levels, for example (31 + 0 + 1) / 3 =
    // 10, and the average of 70, 125 and 10 is 205 / 3, which gives 68 in every channel.
    const std::vector<Case> cases = {
        {kChannelAll, kStatisticAverage, {85, 100, 20}},  // 256 / 3 = 85.3, 61 / 3 = 20.3
        {kChannelAll, kStatisticDarkest, {0, 0, 10}},
        {kChannelAll, kStatisticBrightest, {255, 200, 31}},
        {kChannelAll, kStatisticCentral, {255, 100, 20}},
        {kChannelRed, kStatisticBrightest, {0, 0, 31}},
        {kChannelGreen | kChannelBlue, kStatisticAverage, {85, 100, 0}},
        // intensities 70, 125, 10
        {kChannelIntensity, kStatisticAverage, {68, 68, 68}},
        {kChannelIntensity, kStatisticBrightest, {125, 125, 125}},
    };
    for (const Case& c : cases) {
        // Preloading 9 shows that channels left out of the choice are written as 0 rather than
        // left as they were.
        PixelValue result{9, 9, 9};
        ASSERT_EQ(PixelAreaStatistic(image, all, result, c.channel, c.mode), 0);
        EXPECT_EQ(result, c.expected) << "channel " << c.channel << " mode " << c.mode;
    }
    PixelValue result{};
    // Channel 7 with mode 5 is refused.
    EXPECT_EQ(PixelAreaStatistic(image, all, result, 7, 5), 1);
    // Right 3 lies past the 3-pixel width, so this area is refused.
    EXPECT_EQ(PixelAreaStatistic(image, PixelRect{0, 0, 3, 0}, result, 7, 3), 1);
    (void)ImageDelete(image);
}

TEST(PixelAreaStatistic, PaletteImagesAnswerTheNearestEntry)
{
    // Entries 0 black, 1 white, 2 mid grey; pixels black and white average to grey.
    QImage pixels(2, 1, QImage::Format_Indexed8);
    pixels.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(128, 128, 128)});
    pixels.setPixel(0, 0, 0);
    pixels.setPixel(1, 0, 1);
    ImageHandle image = 0;
    ASSERT_EQ(ImageCreate(pixels, image), 0);
    PixelValue result{};
    // Black and white average to 127.5 per channel, whose nearest entry is grey, so the result is
    // its index 2 in the first byte followed by zeros.
    ASSERT_EQ(PixelAreaStatistic(image, PixelRect{0, 0, 1, 0}, result, kChannelAll, kStatisticAverage), 0);
    EXPECT_EQ(result, (PixelValue{2, 0, 0}));
    // Brightest picks white, which is entry 1.
    ASSERT_EQ(PixelAreaStatistic(image, PixelRect{0, 0, 1, 0}, result, kChannelAll, kStatisticBrightest), 0);
    EXPECT_EQ(result, (PixelValue{1, 0, 0}));
    (void)ImageDelete(image);
}

/*
 * Checks the image registry and the error stack of the imaging library. ImageCreate turns a QImage
 * into a positive handle, which ImageDelete ends; a later ImageCreate does not reuse it. The
 * handle keeps the image's size, a depth of 24, 8 or 1 bits, and a DIB-style header. ImageCopy,
 * ImageSetPixels and the display zoom are tested for what they keep and what they refuse, and
 * every listed call on a deleted handle must fail with kInvalidHandle and write nothing. The error
 * stack is cleared by the next call, records the source file, line, code and handle of each error,
 * and is left unchanged by reading it.
 */
#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/imaging/ImageTestSupport.h"

#include <QPainter>

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace imaging;
using zelvora::test::errorCodes;
using zelvora::test::paletteImage;
using zelvora::test::patternColour;
using zelvora::test::patternImage;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// Made while the program's globals are made, before main: the library's state
// must already stand then, and must not be made afresh over this image later.
ImageHandle makeEarlyImage()
{
    // Returns 0 when ImageCreate fails, so the test's ASSERT_GT reports the failure instead of
    // using a bad handle.
    ImageHandle image = 0;
    return ImageCreate(patternImage(3, 2), image) == 0 ? image : 0;
}

// A namespace-scope const initialised by a function call, so ImageCreate runs during dynamic
// initialisation, before main.
const ImageHandle earlyImage = makeEarlyImage();

}  // namespace

TEST(ImageRegistry, AnImageMadeBeforeMainIsKept)
{
    ASSERT_GT(earlyImage, 0);
    ASSERT_TRUE(ImageIsValid(earlyImage));
    PixelValue pixel{};
    // (2, 1) is the last pixel of the 3 by 2 image, and its colour must survive everything the
    // library does from start-up on.
    ASSERT_EQ(PixelRead(earlyImage, 2, 1, pixel), 0);
    const QRgb expected = patternColour(2, 1);
    EXPECT_EQ(pixel, (PixelValue{static_cast<std::uint8_t>(qBlue(expected)), static_cast<std::uint8_t>(qGreen(expected)),
                                 static_cast<std::uint8_t>(qRed(expected))}));
    // the revision counter went on from the early image's revision
    ImageHandle later = 0;
    ASSERT_EQ(ImageCreate(patternImage(3, 2), later), 0);
    EXPECT_NE(later, earlyImage);
    EXPECT_NE(ImageGetRevision(later), ImageGetRevision(earlyImage));
    (void)ImageDelete(later);
}

TEST(ImageRegistry, HandlesAreNeverZeroNeverReusedAndDieWithDelete)
{
    // Handle 0, a negative number and a large number never issued are all refused.
    EXPECT_FALSE(ImageIsValid(0));
    EXPECT_FALSE(ImageIsValid(-1));
    EXPECT_FALSE(ImageIsValid(1 << 30));

    ImageHandle first = 0;
    ASSERT_EQ(ImageCreate(patternImage(4, 3), first), 0);
    EXPECT_GT(first, 0);
    EXPECT_TRUE(ImageIsValid(first));
    ASSERT_EQ(ImageDelete(first), 0);
    EXPECT_FALSE(ImageIsValid(first));

    ImageHandle second = 0;
    ASSERT_EQ(ImageCreate(patternImage(4, 3), second), 0);
    // The first handle is not handed out again, even though it was deleted.
    EXPECT_NE(second, first);
    EXPECT_TRUE(ImageIsValid(second));
    EXPECT_FALSE(ImageIsValid(first));
    EXPECT_NE(ImageDelete(first), 0);  // a second delete is refused, not a crash
    EXPECT_THAT(errorCodes(), ElementsAre(error::kInvalidHandle));
    EXPECT_EQ(ImageDelete(second), 0);
}

TEST(ImageRegistry, CreateKeepsDepthDimensionsAndHeader)
{
    struct Case {
        const char* name;
        QImage image;
        int bits;
        std::uint32_t clrUsed;
    };
    QImage grey(5, 3, QImage::Format_Grayscale8);
    grey.fill(7);
    QImage mono(9, 3, QImage::Format_Mono);
    mono.fill(1);
    QImage argb(5, 3, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 20, 30, 0));
    // clrUsed is the palette size: 0 for colour, the 40 entries of the palette image, 256 for grey
    // and 2 for mono. An ARGB image reports 24 bits, like plain colour.
    const Case cases[] = {
        {"colour", patternImage(5, 3), 24, 0},
        {"colour with alpha", argb, 24, 0},
        {"palette", paletteImage(5, 3, 40), 8, 40},
        {"grey", grey, 8, 256},
        {"mono", mono, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageHandle image = 0;
        ASSERT_EQ(ImageCreate(c.image, image), 0);
        std::int32_t width = 0, height = 0, bits = 0;
        ASSERT_EQ(ImageGetDimensions(image, width, height, bits), 0);
        EXPECT_EQ(width, c.image.width());
        EXPECT_EQ(height, 3);
        EXPECT_EQ(bits, c.bits);
        DibHeader header;
        ASSERT_EQ(ImageGetDibHeader(image, header), 0);
        EXPECT_EQ(header.width, width);
        EXPECT_EQ(header.height, 3);
        EXPECT_EQ(header.planes, 1);
        EXPECT_EQ(header.bitCount, c.bits);
        EXPECT_EQ(header.clrUsed, c.clrUsed);
        // rows rounded up to 4 bytes
        const std::uint32_t stride = ((static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bits) + 31) / 32) * 4;
        EXPECT_EQ(header.sizeImage, stride * 3);
        (void)ImageDelete(image);
    }
}

TEST(ImageRegistry, AlphaIsDroppedAndColourKept)
{
    QImage argb(1, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(200, 100, 50, 0));
    ImageHandle image = 0;
    ASSERT_EQ(ImageCreate(argb, image), 0);
    PixelValue pixel{};
    ASSERT_EQ(PixelRead(image, 0, 0, pixel), 0);
    // qRgba(200, 100, 50, 0) comes back as blue 50, green 100, red 200, so an alpha of 0 does not
    // blank the colour.
    EXPECT_EQ(pixel, (PixelValue{50, 100, 200}));
    (void)ImageDelete(image);
}

TEST(ImageRegistry, CopyOwnsItsOwnPixels)
{
    ImageHandle original = 0, copy = 0;
    ASSERT_EQ(ImageCreate(patternImage(6, 4), original), 0);
    ASSERT_EQ(ImageCopy(original, copy), 0);
    EXPECT_NE(copy, original);
    // Writing to the copy must leave the original's pixel at the pattern colour.
    ASSERT_EQ(PixelWrite(copy, 2, 1, PixelValue{1, 2, 3}), 0);
    PixelValue a{}, b{};
    ASSERT_EQ(PixelRead(original, 2, 1, a), 0);
    ASSERT_EQ(PixelRead(copy, 2, 1, b), 0);
    const QRgb expected = patternColour(2, 1);
    EXPECT_EQ(a, (PixelValue{static_cast<std::uint8_t>(qBlue(expected)), static_cast<std::uint8_t>(qGreen(expected)),
                             static_cast<std::uint8_t>(qRed(expected))}));
    EXPECT_EQ(b, (PixelValue{1, 2, 3}));
    (void)ImageDelete(original);
    // the copy outlives its source
    EXPECT_EQ(PixelRead(copy, 2, 1, b), 0);
    (void)ImageDelete(copy);
}

TEST(ImageRegistry, NullImageIsABadArgument)
{
    ImageHandle image = 0;
    // A null QImage is refused with kBadArgument, and the handle stays 0.
    EXPECT_NE(ImageCreate(QImage(), image), 0);
    EXPECT_EQ(image, 0);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));
}

TEST(ImageRegistry, SetPixelsTakesOnlyPixelsOfTheImagesSizeAndLayout)
{
    QImage mono(6, 3, QImage::Format_Mono);
    mono.fill(0);
    // bgr builds a one-colour BGR888 image. A colour image accepts it as a replacement, while the
    // same pixels converted to RGB32 are refused.
    const auto bgr = [](int width, int height, std::uint8_t value) {
        QImage image(width, height, QImage::Format_BGR888);
        image.fill(qRgb(value, value / 2, 255 - value));
        return image;
    };
    // indexed builds an Indexed8 image whose table has the given number of colours, with every
    // pixel set to index.
    const auto indexed = [](int width, int height, int colours, uint index) {
        QImage image(width, height, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < colours; ++i)
            table.push_back(qRgb(i, 255 - i, 9));
        image.setColorTable(table);
        image.fill(index);
        return image;
    };
    // One pixel gets index 40, one past the last entry of a 40-entry table.
    QImage pastPalette = indexed(5, 3, 40, 39);
    pastPalette.scanLine(2)[4] = 40;
    // Index 2 in a table of 2 entries, where only 0 and 1 are valid.
    QImage pastMono = indexed(6, 3, 2, 1);
    pastMono.scanLine(0)[0] = 2;
    struct Case {
        const char* name;
        QImage original;
        QImage replacement;
        bool taken;
    };
    // A palette replacement must have the same number of entries, so 41 entries are refused even
    // with a valid index, and every index must lie inside the table. A one-bit image takes an
    // Indexed8 image with 2 entries.
    const Case cases[] = {
        {"colour", patternImage(6, 3), bgr(6, 3, 200), true},
        {"colour, another size", patternImage(6, 3), bgr(6, 4, 200), false},
        {"colour, another layout", patternImage(6, 3), bgr(6, 3, 200).convertToFormat(QImage::Format_RGB32), false},
        {"colour, no pixels", patternImage(6, 3), QImage(), false},
        {"palette", paletteImage(5, 3, 40), indexed(5, 3, 40, 39), true},
        {"palette, more entries", paletteImage(5, 3, 40), indexed(5, 3, 41, 1), false},
        {"palette, an index past it", paletteImage(5, 3, 40), pastPalette, false},
        {"palette, colour pixels", paletteImage(5, 3, 40), bgr(5, 3, 1), false},
        {"one bit", mono, indexed(6, 3, 2, 1), true},
        {"one bit, index 2", mono, pastMono, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageHandle image = 0;
        ASSERT_EQ(ImageCreate(c.original, image), 0);
        std::int32_t width = 0, height = 0, bits = 0;
        ASSERT_EQ(ImageGetDimensions(image, width, height, bits), 0);
        // A zoom of 200 is set first so the test can check that replacing or refusing pixels
        // leaves it alone.
        QRect rect(0, 0, 20, 10);
        ASSERT_EQ(DisplaySetZoom(image, 200, rect), 0);
        // copy() takes a deep copy, so before keeps the current pixels even if the image returned
        // by ImageToQImage shares data that changes later.
        const QImage before = ImageToQImage(image).copy();
        const std::uint64_t revision = ImageGetRevision(image);

        if (c.taken) {
            EXPECT_EQ(ImageSetPixels(image, c.replacement), 0);
            EXPECT_EQ(ImageToQImage(image), c.replacement);
            // An accepted replacement changes the revision.
            EXPECT_NE(ImageGetRevision(image), revision);
        } else {
            // A refusal returns 1, for the one error pushed, and leaves both the pixels and the
            // revision as they were.
            EXPECT_EQ(ImageSetPixels(image, c.replacement), 1);
            EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));
            EXPECT_EQ(ImageToQImage(image), before);
            EXPECT_EQ(ImageGetRevision(image), revision);
        }
        // the depth and the display stay
        std::int32_t bitsAfter = 0;
        ASSERT_EQ(ImageGetDimensions(image, width, height, bitsAfter), 0);
        EXPECT_EQ(bitsAfter, bits);
        int zoom = 0;
        ASSERT_EQ(DisplayGetZoom(image, zoom), 0);
        EXPECT_EQ(zoom, 200);
        (void)ImageDelete(image);
    }
}

TEST(ImageRegistry, BeginCallClearsTheStackAndNamesTheCallersLine)
{
    ImageHandle image = 0;
    ASSERT_EQ(ImageCreate(patternImage(2, 2), image), 0);
    PixelValue pixel{};
    ASSERT_NE(PixelRead(image, 5, 5, pixel), 0);
    // On a valid handle ImageBeginCall returns true and clears the error left by the out-of-range
    // PixelRead.
    EXPECT_TRUE(ImageBeginCall(image));
    EXPECT_EQ(ErrorStackCount(), 0);

    ASSERT_EQ(ImageDelete(image), 0);
    // The expected line is the next one, where ImageBeginCall is written, because the entry
    // records the caller's file and line.
    const int line = __LINE__ + 1;
    EXPECT_FALSE(ImageBeginCall(image));
    EXPECT_THAT(errorCodes(), ElementsAre(error::kInvalidHandle));
    ErrorEntry entry;
    ASSERT_EQ(ErrorStackGet(0, entry), 0);
    EXPECT_EQ(entry.file, "ImageRegistryTest.cpp");
    EXPECT_EQ(entry.line, line);
    EXPECT_EQ(entry.value1, image);
    // A deleted handle yields an empty annotation tag.
    EXPECT_TRUE(ImageTakeAnnotationTag(image).isEmpty());
}

TEST(ErrorStack, ClearedByTheNextCallAndEntriesNameTheSourceFile)
{
    PixelValue pixel{};
    // Handle 0 is never valid, so PixelRead fails and pushes one entry from Pixels.cpp.
    ASSERT_NE(PixelRead(0, 0, 0, pixel), 0);
    ASSERT_EQ(ErrorStackCount(), 1);
    ErrorEntry entry;
    ASSERT_EQ(ErrorStackGet(0, entry), 0);
    EXPECT_EQ(entry.file, "Pixels.cpp");
    EXPECT_GT(entry.line, 0);
    EXPECT_EQ(entry.code, error::kInvalidHandle);
    // reading the stack leaves it alone; an index past the end fails without pushing
    EXPECT_NE(ErrorStackGet(1, entry), 0);
    EXPECT_NE(ErrorStackGet(-1, entry), 0);
    EXPECT_EQ(ErrorStackCount(), 1);
    // So does copying it, and the copy outlives the next call.
    const std::vector<ErrorEntry> kept = ErrorStackEntries();
    EXPECT_EQ(ErrorStackCount(), 1);

    ImageHandle image = 0;
    ASSERT_EQ(ImageCreate(patternImage(2, 2), image), 0);
    // ImageCreate is the next call and starts with an empty stack, while the copy in kept still
    // holds the old entry.
    EXPECT_EQ(ErrorStackCount(), 0);
    EXPECT_TRUE(ErrorStackEntries().empty());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].file, "Pixels.cpp");
    EXPECT_EQ(kept[0].line, entry.line);
    EXPECT_EQ(kept[0].code, error::kInvalidHandle);
    (void)ImageDelete(image);
}

TEST(ImageRegistry, EveryCallOnADeletedHandleFailsCleanly)
{
    ImageHandle image = 0;
    ASSERT_EQ(ImageCreate(patternImage(4, 4), image), 0);
    ASSERT_EQ(ImageDelete(image), 0);

    std::int32_t a = 0, b = 0, c = 0;
    int zoom = 0;
    QRect rect(0, 0, 10, 10);
    PixelValue pixel{};
    PaletteEntry entry;
    DibHeader header;
    DisplayOptions options;
    std::uint8_t buffer[12] = {};
    QImage paper(4, 4, QImage::Format_RGB32);
    paper.fill(Qt::white);
    // A painter on a white image gives the drawing and printing calls a real target, so any
    // drawing would show on paper.
    QPainter painter(&paper);
    ImageHandle copy = 0;
    struct Case {
        const char* name;
        std::function<int()> call;
    };
    // Every call on the deleted handle, ImageDelete included, must return 1 and push a single
    // kInvalidHandle whose value1 is the handle.
    const Case cases[] = {
        {"ImageCopy", [&] { return ImageCopy(image, copy); }},
        {"ImageGetDimensions", [&] { return ImageGetDimensions(image, a, b, c); }},
        {"ImageGetDibHeader", [&] { return ImageGetDibHeader(image, header); }},
        {"ImageDelete", [&] { return ImageDelete(image); }},
        {"ImageResize", [&] { return ImageResize(image, 2, 2); }},
        {"ImageSetPixels", [&] { return ImageSetPixels(image, paper); }},
        {"PaletteGetEntry", [&] { return PaletteGetEntry(image, entry, 0); }},
        {"PixelRead", [&] { return PixelRead(image, 0, 0, pixel); }},
        {"PixelWrite", [&] { return PixelWrite(image, 0, 0, pixel); }},
        {"PixelReadColumn", [&] { return PixelReadColumn(image, 0, 0, 3, buffer, sizeof buffer, a); }},
        {"DisplaySetDeviceRect", [&] { return DisplaySetDeviceRect(image, rect); }},
        {"DisplayGetDeviceRect", [&] { return DisplayGetDeviceRect(image, rect); }},
        {"DisplaySetZoom", [&] { return DisplaySetZoom(image, 125, rect); }},
        {"DisplayGetZoom", [&] { return DisplayGetZoom(image, zoom); }},
        {"DisplayResize", [&] { return DisplayResize(image, rect, zoom); }},
        {"DisplayScroll", [&] { return DisplayScroll(image, 0, 0, 1); }},
        {"DisplayGetOptions", [&] { return DisplayGetOptions(image, options); }},
        {"DisplaySetOptions", [&] { return DisplaySetOptions(image, options); }},
        {"DisplayFitRect", [&] { return DisplayFitRect(image, rect, 1); }},
        {"DisplayDrawImage", [&] { return DisplayDrawImage(image, painter); }},
        {"DisplayMouseInput", [&] { return DisplayMouseInput(image, MouseEvent::LeftDown, {1, 1}, Qt::NoModifier); }},
        {"PrintImageToDevice", [&] { return PrintImageToDevice(image, painter); }},
    };
    for (const Case& call : cases) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.call(), 1);
        EXPECT_THAT(errorCodes(), ElementsAre(error::kInvalidHandle));
        ErrorEntry top;
        ASSERT_EQ(ErrorStackGet(0, top), 0);
        EXPECT_EQ(top.value1, image);
    }
    // No output was written: copy stays 0, and rect keeps its value although several of the calls
    // took it as an argument.
    EXPECT_EQ(copy, 0);
    EXPECT_EQ(rect, QRect(0, 0, 10, 10));
    // Calls that return values directly, instead of an error count, give empty results for the
    // deleted handle: a null image, an empty device rect, and false from DisplayDeviceToImage.
    EXPECT_TRUE(ImageToQImage(image).isNull());
    EXPECT_EQ(DisplayGetTransform(image).deviceRect, QRect());
    QPoint mapped(-5, -5);
    EXPECT_FALSE(DisplayDeviceToImage(image, {1, 1}, mapped));
    // The painter is ended before paper is read.
    painter.end();
    EXPECT_EQ(paper.pixel(0, 0), qRgb(255, 255, 255));  // nothing drawn
}

/*
 * Exercises the pixel-level calls of the imaging library on a 7 x 5 colour image and a 7 x 5
 * palette image, which the fixture creates fresh for each test and deletes afterwards. The tests
 * cover single reads and writes, column reads into caller buffers, row writes, resizes and the
 * per-image revision counter. Each is checked for its result, for leaving neighbouring pixels and
 * spare buffer bytes alone, and for refusing bad arguments with exactly one kBadArgument or
 * kInvalidHandle on the error list. Colour pixels travel as blue, green, red byte triples, and
 * palette pixels carry their index in the first byte with zeros after it.
 */
#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/imaging/ImageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using namespace imaging;
using zelvora::test::errorCodes;
using zelvora::test::paletteImage;
using zelvora::test::patternColour;
using zelvora::test::patternImage;
using ::testing::ElementsAre;

namespace {

// Reorders a QRgb into the blue, green, red triple that PixelRead and PixelReadColumn return for
// colour images, so qRgb(33, 22, 11) becomes {11, 22, 33}.
PixelValue bgr(QRgb colour)
{
    return {static_cast<std::uint8_t>(qBlue(colour)), static_cast<std::uint8_t>(qGreen(colour)),
            static_cast<std::uint8_t>(qRed(colour))};
}

class Pixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both creates are asserted, so no test body runs with a handle still at 0.
        ASSERT_EQ(ImageCreate(patternImage(kWidth, kHeight), colour), 0);
        // The tests rely on a palette length of 20: index 20 is the first one refused. The
        // expected indexes fit (x + 3y) % 20, so (4, 3) holds 13.
        ASSERT_EQ(ImageCreate(paletteImage(kWidth, kHeight, 20), palette), 0);
    }
    void TearDown() override
    {
        (void)ImageDelete(colour);
        (void)ImageDelete(palette);
    }
    static constexpr int kWidth = 7;
    static constexpr int kHeight = 5;
    // Stays 0 until SetUp fills it, and the revision test relies on 0 never naming an image.
    ImageHandle colour = 0;
    ImageHandle palette = 0;
};

}  // namespace

// Reads the far corner (6, 4), then writes (3, 2) and checks through a QImage that only that pixel
// changed while its left, right and upper neighbours kept the pattern.
TEST_F(Pixels, ColourReadGivesBlueGreenRedAndWriteLandsOnOnePixel)
{
    PixelValue pixel{};
    ASSERT_EQ(PixelRead(colour, 6, 4, pixel), 0);
    EXPECT_EQ(pixel, bgr(patternColour(6, 4)));

    ASSERT_EQ(PixelWrite(colour, 3, 2, PixelValue{11, 22, 33}), 0);
    const QImage pixels = ImageToQImage(colour);
    // The colour image must stay 24-bit BGR888, so the written triple {11, 22, 33} comes back from
    // QImage as red 33, green 22, blue 11.
    ASSERT_EQ(pixels.format(), QImage::Format_BGR888);
    EXPECT_EQ(pixels.pixel(3, 2), qRgb(33, 22, 11));
    EXPECT_EQ(pixels.pixel(2, 2), patternColour(2, 2));
    EXPECT_EQ(pixels.pixel(4, 2), patternColour(4, 2));
    EXPECT_EQ(pixels.pixel(3, 1), patternColour(3, 1));
}

TEST_F(Pixels, PaletteReadGivesTheIndexAndItsEntry)
{
    PixelValue pixel{};
    ASSERT_EQ(PixelRead(palette, 4, 3, pixel), 0);
    // A palette read returns the index alone: (4 + 3 * 3) % 20 = 13 in the first byte, then zeros.
    EXPECT_EQ(pixel, (PixelValue{13, 0, 0}));
    PaletteEntry entry;
    ASSERT_EQ(PaletteGetEntry(palette, entry, 13), 0);
    EXPECT_EQ(entry.blue, 13);
    EXPECT_EQ(entry.green, 91);
    EXPECT_EQ(entry.red, 242);

    // Only the first byte of a palette write counts, so the 200s are dropped and the pixel reads
    // back as index 19.
    ASSERT_EQ(PixelWrite(palette, 4, 3, PixelValue{19, 200, 200}), 0);
    ASSERT_EQ(PixelRead(palette, 4, 3, pixel), 0);
    EXPECT_EQ(pixel, (PixelValue{19, 0, 0}));
}

TEST_F(Pixels, BadArgumentsFailWithoutTouchingPixels)
{
    // copy() takes a deep snapshot, so the final comparison sees the pixels as they were before
    // any call.
    const QImage before = ImageToQImage(colour).copy();
    const QImage paletteBefore = ImageToQImage(palette).copy();
    PixelValue pixel{};
    PaletteEntry entry;
    // Fifteen bytes, one three-byte triple for each row of a full column.
    std::vector<std::uint8_t> buffer(3 * kHeight);
    // Starts at -1 so that the check after the loop proves refused column reads set the row count
    // to zero.
    std::int32_t count = -1;
    struct Case {
        const char* name;
        std::function<int()> call;
    };
    // Column reads take x, the first row, the last row (inclusive), the buffer and its size. Rows
    // 0 to 4 need fifteen bytes, so fourteen is one byte short. A last row of kHeight, or a last
    // row above the first, is refused.
    const Case cases[] = {
        {"read left of the image", [&] { return PixelRead(colour, -1, 0, pixel); }},
        {"read below the image", [&] { return PixelRead(colour, 0, kHeight, pixel); }},
        {"write right of the image", [&] { return PixelWrite(colour, kWidth, 0, PixelValue{1, 1, 1}); }},
        {"write above the image", [&] { return PixelWrite(colour, 0, -1, PixelValue{1, 1, 1}); }},
        {"write an index past the palette", [&] { return PixelWrite(palette, 0, 0, PixelValue{20, 0, 0}); }},
        {"palette entry past the end", [&] { return PaletteGetEntry(palette, entry, 20); }},
        {"palette entry below zero", [&] { return PaletteGetEntry(palette, entry, -1); }},
        {"palette entry of a colour image", [&] { return PaletteGetEntry(colour, entry, 0); }},
        {"column outside", [&] { return PixelReadColumn(colour, kWidth, 0, 1, buffer.data(), buffer.size(), count); }},
        {"column past the bottom", [&] { return PixelReadColumn(colour, 0, 0, kHeight, buffer.data(), buffer.size(), count); }},
        {"column upside down", [&] { return PixelReadColumn(colour, 0, 3, 2, buffer.data(), buffer.size(), count); }},
        {"column buffer one byte short",
         [&] { return PixelReadColumn(colour, 0, 0, kHeight - 1, buffer.data(), buffer.size() - 1, count); }},
        {"column without buffer", [&] { return PixelReadColumn(colour, 0, 0, 0, nullptr, 3, count); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(c.call(), 0);
        // Exactly one code is expected per case, so codes left by the previous case must not still
        // be listed.
        EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));
    }
    EXPECT_EQ(count, 0);
    // None of the refused calls may change a pixel of either image.
    EXPECT_EQ(ImageToQImage(colour), before);
    EXPECT_EQ(ImageToQImage(palette), paletteBefore);
}

TEST_F(Pixels, ColumnReadReturnsEachRowOfTheColumn)
{
    // one spare byte after the column must stay untouched
    std::vector<std::uint8_t> buffer(3 * kHeight + 1, 0xee);
    std::int32_t count = 0;
    // Rows 0 to 4 of column 5 give a count of 5 and fill bytes 0 to 14, with row y at offset 3y in
    // blue, green, red order. Byte 15 must keep its 0xee.
    ASSERT_EQ(PixelReadColumn(colour, 5, 0, kHeight - 1, buffer.data(), buffer.size(), count), 0);
    ASSERT_EQ(count, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const PixelValue expected = bgr(patternColour(5, y));
        EXPECT_EQ((PixelValue{buffer[3 * y], buffer[3 * y + 1], buffer[3 * y + 2]}), expected) << "row " << y;
    }
    EXPECT_EQ(buffer.back(), 0xee);

    // A partial column lands from the start of the buffer: rows 1 and 2 fill bytes 0 to 5, with
    // row 2 at bytes 3 to 5, and six bytes are enough for two rows.
    ASSERT_EQ(PixelReadColumn(colour, 2, 1, 2, buffer.data(), 6, count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ((PixelValue{buffer[3], buffer[4], buffer[5]}), bgr(patternColour(2, 2)));

    // For the palette image each row gives its index and two zeros; at x = 1, row 4 holds (1 + 12)
    // % 20 = 13.
    ASSERT_EQ(PixelReadColumn(palette, 1, 0, kHeight - 1, buffer.data(), buffer.size(), count), 0);
    EXPECT_EQ(count, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        EXPECT_EQ((PixelValue{buffer[3 * y], buffer[3 * y + 1], buffer[3 * y + 2]}),
                  (PixelValue{static_cast<std::uint8_t>((1 + 3 * y) % 20), 0, 0}));
    }
}

TEST_F(Pixels, ResizeToTheOwnSizeKeepsEveryByteAndOtherSizesKeepTheDepth)
{
    const QImage before = ImageToQImage(colour).copy();
    // Resizing to the current size must leave every byte as it was.
    ASSERT_EQ(ImageResize(colour, kWidth, kHeight), 0);
    EXPECT_EQ(ImageToQImage(colour), before);

    // Doubling the palette image must keep 8 bits per pixel rather than turn it into colour.
    ASSERT_EQ(ImageResize(palette, 14, 10), 0);
    std::int32_t width = 0, height = 0, bits = 0;
    ASSERT_EQ(ImageGetDimensions(palette, width, height, bits), 0);
    EXPECT_EQ(width, 14);
    EXPECT_EQ(height, 10);
    EXPECT_EQ(bits, 8);
    PixelValue pixel{};
    // Each axis is scaled by one half, so (9, 7) must read back the index 13 that (4, 3) held
    // before.
    ASSERT_EQ(PixelRead(palette, 9, 7, pixel), 0);  // nearest of (4, 3)
    EXPECT_EQ(pixel[0], 13);

    // Shrinking the colour image keeps it 24-bit and BGR888.
    ASSERT_EQ(ImageResize(colour, 3, 2), 0);
    ASSERT_EQ(ImageGetDimensions(colour, width, height, bits), 0);
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(ImageToQImage(colour).format(), QImage::Format_BGR888);

    // A zero width is refused with kBadArgument as the only code.
    EXPECT_NE(ImageResize(colour, 0, 5), 0);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));
}

// Checks that a column read taken before a write does not hide the write from later reads, that a
// QImage handed out earlier is a snapshot, and that after a resize the columns come from the
// resized pixels.
TEST_F(Pixels, ColumnReadsAndHandedOutImagesStayTrueAcrossWrites)
{
    std::vector<std::uint8_t> buffer(3 * kHeight);
    std::int32_t count = 0;
    // Column 3 is read once before any write, so the next read of the same column must show the
    // write made in between.
    ASSERT_EQ(PixelReadColumn(colour, 3, 0, kHeight - 1, buffer.data(), buffer.size(), count), 0);
    const QImage handedOut = ImageToQImage(colour);

    ASSERT_EQ(PixelWrite(colour, 3, 2, PixelValue{9, 8, 7}), 0);
    ASSERT_EQ(PixelWrite(palette, 3, 4, PixelValue{5, 0, 0}), 0);
    ASSERT_EQ(PixelReadColumn(colour, 3, 0, kHeight - 1, buffer.data(), buffer.size(), count), 0);
    // Row 2 of column 3 is bytes 6 to 8 and shows the new triple, while row 1 keeps the pattern.
    EXPECT_EQ((PixelValue{buffer[6], buffer[7], buffer[8]}), (PixelValue{9, 8, 7}));
    EXPECT_EQ((PixelValue{buffer[3], buffer[4], buffer[5]}), bgr(patternColour(3, 1)));
    // A one-row read at (3, 4) from the palette image gives the index 5 written there.
    ASSERT_EQ(PixelReadColumn(palette, 3, 4, 4, buffer.data(), 3, count), 0);
    EXPECT_EQ(buffer[0], 5);

    // an image handed out earlier keeps the pixels it was given
    EXPECT_EQ(handedOut.pixel(3, 2), patternColour(3, 2));
    // A newly taken QImage shows the write: the triple {9, 8, 7} appears as red 7, green 8, blue
    // 9.
    EXPECT_EQ(ImageToQImage(colour).pixel(3, 2), qRgb(7, 8, 9));

    // after a resize the columns are those of the new pixels
    ASSERT_EQ(ImageResize(palette, 2 * kWidth, 2 * kHeight), 0);
    // At double size, column 7 with rows 8 and 9 scales back to source (3, 4), so both rows hold
    // index 5.
    ASSERT_EQ(PixelReadColumn(palette, 7, 8, 9, buffer.data(), 6, count), 0);
    EXPECT_EQ(buffer[0], 5);
    EXPECT_EQ(buffer[3], 5);
}

// Each operation names the image, if any, whose revision must change. Reads, dimension queries,
// writes into a handed-out QImage, same-size resizes and refused writes change none. Any accepted
// write or real resize changes its own image's revision, even when the value written is the one
// already there.
TEST_F(Pixels, RevisionChangesExactlyWhenThePixelsMayHaveChanged)
{
    std::vector<std::uint8_t> buffer(3 * kHeight);
    std::int32_t count = 0;
    std::int32_t width = 0, height = 0, bits = 0;
    struct Operation {
        const char* name;
        std::function<int()> run;
        ImageHandle changed;  // the image whose revision must change, or 0 for none
    };
    // The refused writes are wrapped to return 0 exactly when refused, so the success assert in
    // the loop holds for them too.
    const Operation operations[] = {
        {"pixel read", [&] { PixelValue pixel{}; return PixelRead(colour, 1, 1, pixel); }, 0},
        {"column read", [&] { return PixelReadColumn(colour, 2, 0, kHeight - 1, buffer.data(), buffer.size(), count); },
         0},
        {"dimensions", [&] { return ImageGetDimensions(colour, width, height, bits); }, 0},
        {"image handed out and written", [&] {
             // The QImage is the test's own copy; setting a pixel on it must not touch the library
             // image's revision.
             QImage handedOut = ImageToQImage(colour);
             handedOut.setPixel(0, 0, qRgb(1, 2, 3));
             return 0;
         }, 0},
        {"resize to the own size", [&] { return ImageResize(colour, kWidth, kHeight); }, 0},
        {"write outside the image", [&] { return PixelWrite(colour, kWidth, 0, PixelValue{1, 2, 3}) == 0 ? 1 : 0; },
         0},
        {"write of a palette index outside the palette",
         [&] { return PixelWrite(palette, 0, 0, PixelValue{200, 0, 0}) == 0 ? 1 : 0; }, 0},
        {"colour pixel written", [&] { return PixelWrite(colour, 3, 2, PixelValue{9, 8, 7}); }, colour},
        {"same pixel written again with the same value",
         [&] { return PixelWrite(colour, 3, 2, PixelValue{9, 8, 7}); }, colour},
        {"write after a column read", [&] {
             (void)PixelReadColumn(colour, 3, 0, kHeight - 1, buffer.data(), buffer.size(), count);
             // The column read just before must not keep this write from counting as a change.
             return PixelWrite(colour, 3, 3, PixelValue{1, 1, 1});
         }, colour},
        {"palette pixel written", [&] { return PixelWrite(palette, 3, 4, PixelValue{5, 0, 0}); }, palette},
        {"resize to another size", [&] { return ImageResize(colour, kWidth + 1, kHeight); }, colour},
        {"palette image resized", [&] { return ImageResize(palette, 3, 3); }, palette},
    };
    // Collects every revision met so far. The two fixture images must already differ from each
    // other, and neither may be 0.
    std::set<std::uint64_t> seen = {ImageGetRevision(colour), ImageGetRevision(palette)};
    EXPECT_EQ(seen.size(), 2u) << "two images share a revision";
    EXPECT_EQ(seen.count(0), 0u);
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        const std::uint64_t colourBefore = ImageGetRevision(colour);
        const std::uint64_t paletteBefore = ImageGetRevision(palette);
        ASSERT_EQ(operation.run(), 0);
        const std::uint64_t colourAfter = ImageGetRevision(colour);
        const std::uint64_t paletteAfter = ImageGetRevision(palette);
        // An image's revision changes exactly when the operation names that image, so the other
        // image keeps its own.
        EXPECT_EQ(colourAfter != colourBefore, operation.changed == colour);
        EXPECT_EQ(paletteAfter != paletteBefore, operation.changed == palette);
        // A new revision is one no image has had before.
        if (operation.changed != 0) {
            EXPECT_TRUE(seen.insert(ImageGetRevision(operation.changed)).second);
        }
    }

    // New images, copies included, never take a revision seen before, and asking
    // leaves the error stack alone.
    ImageHandle copy = 0;
    ASSERT_EQ(ImageCopy(colour, copy), 0);
    ImageHandle created = 0;
    ASSERT_EQ(ImageCreate(patternImage(kWidth, kHeight), created), 0);
    // Refused on purpose, so that the revision queries below have a code on the error list to
    // leave in place.
    EXPECT_NE(PixelWrite(colour, -1, 0, PixelValue{}), 0);
    for (const ImageHandle image : {copy, created}) {
        EXPECT_TRUE(seen.insert(ImageGetRevision(image)).second);
    }
    EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));

    // No image, no revision.
    ASSERT_EQ(ImageDelete(copy), 0);
    ASSERT_EQ(ImageDelete(created), 0);
    // A deleted handle, handle 0 and a negative handle all read as revision 0.
    EXPECT_EQ(ImageGetRevision(copy), 0u);
    EXPECT_EQ(ImageGetRevision(0), 0u);
    EXPECT_EQ(ImageGetRevision(-3), 0u);
}

// A row write equals that many single writes, column copy included, and a run that
// would leave the image writes nothing.
TEST_F(Pixels, RowWriteEqualsSingleWritesAndRefusesARunPastTheImage)
{
    ImageHandle single = 0;
    // single receives the same pixels one PixelWrite at a time and gives the expected result for
    // the row write.
    ASSERT_EQ(ImageCopy(colour, single), 0);
    std::uint8_t column[3 * kHeight] = {};
    std::int32_t count = 0;
    // Reading a column first makes the library keep its column copy up to date.
    ASSERT_EQ(PixelReadColumn(colour, 4, 0, kHeight - 1, column, sizeof column, count), 0);
    const PixelValue run[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Three pixels from (2, 3) cover x = 2, 3 and 4, so the run crosses column 4, which was just
    // read.
    ASSERT_EQ(PixelWriteRow(colour, 2, 3, run, 3), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(PixelWrite(single, 2 + i, 3, run[i]), 0);
    EXPECT_EQ(ImageToQImage(colour), ImageToQImage(single));
    ASSERT_EQ(PixelReadColumn(colour, 4, 0, kHeight - 1, column, sizeof column, count), 0);
    // Row 3 of the column is bytes 9 to 11 and must hold the run's last triple {7, 8, 9}.
    EXPECT_THAT(std::vector<std::uint8_t>(column + 9, column + 12), ElementsAre(7, 8, 9));

    struct Case {
        int x, y, count;
        ImageHandle image;
        std::int32_t code;
    };
    // Each case is refused whole. At x 5, three pixels would need x 7 in a 7-wide image. The
    // others are x -1, y kHeight and a negative count, plus handle 9999, which must report
    // kInvalidHandle instead.
    for (const Case& c : {Case{5, 3, 3, colour, error::kBadArgument}, Case{-1, 3, 1, colour, error::kBadArgument},
                          Case{0, kHeight, 1, colour, error::kBadArgument}, Case{0, 0, -1, colour, error::kBadArgument},
                          Case{0, 0, 1, 9999, error::kInvalidHandle}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " x" << c.count);
        EXPECT_NE(PixelWriteRow(c.image, c.x, c.y, run, c.count), 0);
        EXPECT_THAT(errorCodes(), ElementsAre(c.code));
    }
    // The refused runs leave colour still equal to single.
    EXPECT_EQ(ImageToQImage(colour), ImageToQImage(single));
    // A run of zero pixels is accepted and writes nothing.
    EXPECT_EQ(PixelWriteRow(colour, 0, 0, run, 0), 0);

    // Palette images take indexes inside their palette only, all or nothing.
    const PixelValue indexes[2] = {{3, 0, 0}, {25, 0, 0}};
    // Index 25 is past the 20-entry palette, so the valid index 3 before it must not be written
    // either.
    EXPECT_NE(PixelWriteRow(palette, 0, 0, indexes, 2), 0);
    PixelValue first{};
    ASSERT_EQ(PixelRead(palette, 0, 0, first), 0);
    // (0, 0) held index 0 before, so any value other than 3 shows that nothing was written.
    EXPECT_NE(first[0], 3);
    (void)ImageDelete(single);
}

/*
 * Tests the palette file reader and writer, and the palette of in-memory images, through the
 * imaging library's free functions. Files are written into a QTemporaryDir, then read back either
 * with PaletteLoadFile or as raw bytes, and entries are compared with sameEntries over the first
 * count slots. Each failing case checks three things together: the return code, the single code
 * left on the error stack as read by errorCodes, and the output arguments, where the table and
 * count must keep what the caller had and the type must become Invalid. The image cases build
 * 4-bit and 24-bit images with createDepthImage and end each one with ImageDelete.
 */
#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/imaging/ImageTestSupport.h"
#include "tests/support/DepthImages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace imaging;
using zelvora::test::createDepthImage;
using zelvora::test::errorCodes;
using ::testing::ElementsAre;

namespace {

// Entries whose bytes all differ, so a swapped channel or shifted entry shows.
PaletteTable samplePalette(int count)
{
    // Value-initialised, so slots from count to the end stay zero; entry i holds blue i, green 255
    // - i and red (7i + 3) & 0xff, so entry 2 is {2, 253, 17}.
    PaletteTable table{};
    for (int i = 0; i < count; ++i)
        table[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                              static_cast<std::uint8_t>((i * 7 + 3) & 0xff)};
    return table;
}

// Only the first count slots are compared, channel by channel, so anything past count in either
// table is ignored.
bool sameEntries(const PaletteTable& a, const PaletteTable& b, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto& x = a[static_cast<std::size_t>(i)];
        const auto& y = b[static_cast<std::size_t>(i)];
        if (x.blue != y.blue || x.green != y.green || x.red != y.red)
            return false;
    }
    return true;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, the same result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // An empty path is returned when the file cannot be opened or is written short, so a partly
    // written file is not handed on as a path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

struct TypeCase {
    PaletteFileType type;
    const char* suffix;
    int hint;  // what the filter of that file type passes
};

// Gives each type the suffix its file is named with and the hint it is loaded back with: the BGR
// layouts and text take 1, the RGB layouts and Dr. Halo take 0.
const TypeCase kTypes[] = {
    {PaletteFileType::RawBgr, "bgr", 1}, {PaletteFileType::RawBgrq, "bgq", 1}, {PaletteFileType::RawRgb, "rgb", 0},
    {PaletteFileType::RawRgbq, "rgq", 0}, {PaletteFileType::Text, "txt", 1},  {PaletteFileType::DrHalo, "pal", 0},
};

}  // namespace

TEST(PaletteFiles, EveryTypeRoundTripsItsEntriesAndNamesItsType)
{
    QTemporaryDir dir;
    // 256 entries cross the block boundaries of the Dr. Halo layout.
    for (const int count : {1, 3, 256}) {
        const PaletteTable saved = samplePalette(count);
        for (const TypeCase& t : kTypes) {
            // Each count and type gets its own name, such as p3.rgq, so no case reads a file left
            // by another.
            const QString path = dir.filePath(QStringLiteral("p%1.%2").arg(count).arg(QLatin1String(t.suffix)));
            ASSERT_EQ(PaletteSaveFile(path, saved, count, t.type), 0) << t.suffix;
            PaletteTable loaded{};
            std::int32_t loadedCount = 0;
            PaletteFileType type = PaletteFileType::Invalid;
            // Loading must name the type that was saved and give back exactly count entries.
            ASSERT_EQ(PaletteLoadFile(path, loaded, loadedCount, t.hint, type), 0) << t.suffix << " " << count;
            EXPECT_EQ(type, t.type) << t.suffix;
            EXPECT_EQ(loadedCount, count) << t.suffix;
            EXPECT_TRUE(sameEntries(loaded, saved, count)) << t.suffix << " " << count;
        }
    }
}

TEST(PaletteFiles, LayoutsAreTheBytesTheirFormatsDefine)
{
    QTemporaryDir dir;
    PaletteTable table{};
    table[0] = {3, 2, 1};        // blue 3, green 2, red 1
    table[1] = {30, 20, 255};
    // Every save goes to the same file, named layout with no suffix, and its bytes are read
    // straight back.
    const auto save = [&](PaletteFileType type, int count = 2) {
        const QString path = dir.filePath(QStringLiteral("layout"));
        EXPECT_EQ(PaletteSaveFile(path, table, count, type), 0);
        return readAll(path);
    };
    // Raw layouts write three bytes per entry in blue, green, red order, so entry 0 {3, 2, 1}
    // becomes 03 02 01.
    EXPECT_EQ(save(PaletteFileType::RawBgr), QByteArray("\x03\x02\x01\x1e\x14\xff", 6));
    // The quad layouts add a zero fourth byte after each entry.
    EXPECT_EQ(save(PaletteFileType::RawBgrq), QByteArray("\x03\x02\x01\x00\x1e\x14\xff\x00", 8));
    // The RGB layouts reverse the order: red 1, green 2, blue 3.
    EXPECT_EQ(save(PaletteFileType::RawRgb), QByteArray("\x01\x02\x03\xff\x14\x1e", 6));
    EXPECT_EQ(save(PaletteFileType::RawRgbq), QByteArray("\x01\x02\x03\x00\xff\x14\x1e\x00", 8));
    // Text writes one line per entry, with red, green and blue in decimal separated by single
    // spaces: entry 1 {30, 20, 255} becomes 255 20 30.
    EXPECT_EQ(save(PaletteFileType::Text), QByteArray("1 2 3\n255 20 30\n"));

    // Dr. Halo: "AH", the last index and the largest levels in the header, the
    // signature at 20, words red, green, blue from 40; a triple that would cross
    // the first 512-byte block starts the next one.
    for (int i = 0; i < 80; ++i)
        table[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(200 - i)};
    // 40 + 78 * 6 = 508, so entries 0 to 77 fill the first block and entries 78 and 79 follow from
    // 512, giving two 512-byte blocks.
    const QByteArray halo = save(PaletteFileType::DrHalo, 80);
    ASSERT_EQ(halo.size(), 1024);
    EXPECT_EQ(halo.left(2), QByteArray("AH"));
    // The last index 79 is 0x4f, and the three largest levels are 255; each is a little-endian
    // 16-bit word.
    EXPECT_EQ(halo.mid(12, 8), QByteArray("\x4f\x00\xff\x00\xff\x00\xff\x00", 8));
    EXPECT_EQ(halo.mid(20, 8), QByteArray("Dr. Halo"));
    // Entry 0 is blue 0 and red 200, so the words read red 0xc8, then green 0, then blue 0.
    EXPECT_EQ(halo.mid(40, 6), QByteArray("\xc8\x00\x00\x00\x00\x00", 6));        // entry 0
    // Entry 77 starts at 40 + 77 * 6 = 502, with red 200 - 77 = 123 (0x7b) and blue 77 (0x4d).
    EXPECT_EQ(halo.mid(502, 6), QByteArray("\x7b\x00\x00\x00\x4d\x00", 6));       // entry 77 ends the block
    EXPECT_EQ(halo.mid(508, 4), QByteArray(4, '\0'));                              // no room for entry 78
    // Entry 78 would have spanned bytes 508 to 513, so it starts at 512 instead, with red 122
    // (0x7a) and blue 78 (0x4e).
    EXPECT_EQ(halo.mid(512, 6), QByteArray("\x7a\x00\x00\x00\x4e\x00", 6));       // entry 78
}

TEST(PaletteFiles, ContentDecidesWhenTheNameDoesNotAndTheHintGivesTheByteOrder)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        int hint;
        PaletteFileType type;
        PaletteEntry first;  // blue, green, red
        int count;
    };
    const std::vector<Case> cases = {
        {"text.dat", QByteArray("10, 20, 30\n\n40 50 60\n"), 0, PaletteFileType::Text, {30, 20, 10}, 2},
        {"raw.dat", QByteArray("\x01\x02\x03", 3), 1, PaletteFileType::RawBgr, {1, 2, 3}, 1},
        {"raw.dat", QByteArray("\x01\x02\x03", 3), 0, PaletteFileType::RawRgb, {3, 2, 1}, 1},
        {"quad.dat", QByteArray("\x01\x02\x03\x00\x04\x05\x06\x00", 8), 0, PaletteFileType::RawRgbq, {3, 2, 1}, 2},
        // a raw file named .pal is read as raw when it has no Dr. Halo header
        {"raw.pal", QByteArray("\x01\x02\x03\x04\x05\x06", 6), 1, PaletteFileType::RawBgr, {1, 2, 3}, 2},
        // the name's layout wins over the hint
        {"named.rgb", QByteArray("\x01\x02\x03", 3), 1, PaletteFileType::RawRgb, {3, 2, 1}, 1},
    };
    // The same three bytes read as BGR with hint 1 and as RGB with hint 0, while the eight bytes
    // of quad.dat load as two four-byte RGBQ entries.
    for (const Case& c : cases) {
        const QString path = writeFile(dir, QString::fromLatin1(c.name), c.bytes);
        PaletteTable loaded{};
        std::int32_t count = 0;
        PaletteFileType type = PaletteFileType::Invalid;
        ASSERT_EQ(PaletteLoadFile(path, loaded, count, c.hint, type), 0) << c.name;
        EXPECT_EQ(type, c.type) << c.name << " hint " << c.hint;
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(loaded[0].blue, c.first.blue) << c.name;
        EXPECT_EQ(loaded[0].green, c.first.green) << c.name;
        EXPECT_EQ(loaded[0].red, c.first.red) << c.name;
    }
}

TEST(PaletteFiles, BadFilesAreRefusedAndTouchNothing)
{
    QTemporaryDir dir;
    // The Dr. Halo mark and signature, with zero last index and zero levels; each case below sets
    // the fields it needs.
    QByteArray haloHeader(40, '\0');
    haloHeader.replace(0, 2, "AH");
    haloHeader.replace(20, 8, "Dr. Halo");
    QByteArray haloTooMany = haloHeader + QByteArray(2000, '\0');
    haloTooMany[12] = '\x00';
    // Bytes 12 and 13 hold the last index low byte first, so 00 01 is 256, with 2000 bytes of room
    // after the header.
    haloTooMany[13] = '\x01';  // last index 256: 257 entries
    haloTooMany[14] = haloTooMany[16] = haloTooMany[18] = '\xff';
    // The twelve bytes after the header hold two six-byte entries.
    QByteArray haloShort = haloHeader + QByteArray(12, '\0');
    haloShort[12] = '\x09';  // 10 entries, room for 2
    haloShort[14] = haloShort[16] = haloShort[18] = '\xff';
    QByteArray haloNoLevels = haloHeader + QByteArray(6, '\0');  // largest levels 0

    // 257 valid lines, one entry more than a table holds.
    QByteArray text257;
    for (int i = 0; i < 257; ++i)
        text257 += "1 2 3\n";

    struct Case {
        const char* name;
        QByteArray bytes;
        int code;
    };
    // Each case is refused on content alone: empty files, sizes that fit no whole number of
    // entries, more than 256 entries, text lines with four numbers, levels past 255, signs or
    // words, and Dr. Halo files whose count, length or levels do not hold.
    const std::vector<Case> cases = {
        {"empty.rgb", QByteArray(), error::kPaletteInvalid},
        {"empty.dat", QByteArray(), error::kPaletteInvalid},
        {"short.rgb", QByteArray("\x01\x02\x03\x04", 4), error::kPaletteInvalid},
        {"big.rgb", QByteArray(257 * 3, '\x05'), error::kPaletteInvalid},
        {"big.bgq", QByteArray(257 * 4, '\0'), error::kPaletteInvalid},
        {"big.txt", text257, error::kPaletteInvalid},
        {"four.txt", QByteArray("1 2 3 4\n"), error::kPaletteInvalid},
        {"level.txt", QByteArray("1 2 256\n"), error::kPaletteInvalid},
        {"sign.txt", QByteArray("1 -2 3\n"), error::kPaletteInvalid},
        {"words.txt", QByteArray("red green blue\n"), error::kPaletteInvalid},
        {"odd.dat", QByteArray("\x01\x02\x03\x04\x05", 5), error::kPaletteInvalid},
        {"many.pal", haloTooMany, error::kPaletteInvalid},
        {"short.pal", haloShort, error::kPaletteInvalid},
        {"nolevels.pal", haloNoLevels, error::kPaletteInvalid},
        {"huge.rgb", QByteArray(70000, '\x01'), error::kPaletteInvalid},
    };
    // The outputs start as a full sample table, count 77 and type Text, so any result written
    // before a refusal would show.
    const PaletteTable sentinel = samplePalette(256);
    for (const Case& c : cases) {
        const QString path = writeFile(dir, QString::fromLatin1(c.name), c.bytes);
        PaletteTable loaded = sentinel;
        std::int32_t count = 77;
        PaletteFileType type = PaletteFileType::Text;
        // Any nonzero result counts as refused here, but the error stack must then hold exactly
        // one code.
        EXPECT_GE(PaletteLoadFile(path, loaded, count, 0, type), 1) << c.name;
        EXPECT_THAT(errorCodes(), ElementsAre(c.code)) << c.name;
        // On refusal the type becomes Invalid, while the table and count keep what the caller had.
        EXPECT_EQ(type, PaletteFileType::Invalid) << c.name;
        EXPECT_EQ(count, 77) << c.name;
        EXPECT_TRUE(sameEntries(loaded, sentinel, 256)) << c.name;
    }
    PaletteTable loaded{};
    std::int32_t count = 0;
    PaletteFileType type = PaletteFileType::Invalid;
    // A missing file returns exactly 1 and reports kFileNotFound, not kPaletteInvalid.
    EXPECT_EQ(PaletteLoadFile(dir.filePath(QStringLiteral("missing.pal")), loaded, count, 0, type), 1);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kFileNotFound));
}

TEST(PaletteFiles, SaveRefusesBadArgumentsAndAnUnwritablePath)
{
    QTemporaryDir dir;
    const PaletteTable table = samplePalette(4);
    const QString path = dir.filePath(QStringLiteral("p.rgb"));
    // Counts 0 and 257 and the Invalid type are each refused without a file being made, and after
    // all three the stack holds a single kBadArgument.
    EXPECT_EQ(PaletteSaveFile(path, table, 0, PaletteFileType::RawRgb), 1);
    EXPECT_EQ(PaletteSaveFile(path, table, 257, PaletteFileType::RawRgb), 1);
    EXPECT_EQ(PaletteSaveFile(path, table, 4, PaletteFileType::Invalid), 1);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));
    EXPECT_FALSE(QFile::exists(path));
    // A path inside folders that do not exist fails with its own code, kFileCreateFailed.
    EXPECT_EQ(PaletteSaveFile(dir.filePath(QStringLiteral("no/such/folder/p.rgb")), table, 4, PaletteFileType::RawRgb), 1);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kFileCreateFailed));
}

TEST(ImagePalette, SetReplacesTheGivenEntriesAndKeepsTheRest)
{
    // A 4-bit image has a 16-entry palette, which the count confirms before anything is changed.
    const ImageHandle image = createDepthImage(4, 3, 3);
    PaletteTable before{};
    std::int32_t count = 0;
    ASSERT_EQ(ImageGetPalette(image, before, count), 0);
    ASSERT_EQ(count, 16);
    // The revision is taken first, so the test can show that a palette change counts as a change
    // to the image.
    const std::uint64_t revision = ImageGetRevision(image);

    PaletteTable changes = samplePalette(256);
    // Only entries 0 to 2 are replaced; entries 3 to 15 must still match the copy kept in before.
    ASSERT_EQ(ImageSetPalette(image, changes, 3), 0);
    PaletteTable after{};
    ASSERT_EQ(ImageGetPalette(image, after, count), 0);
    EXPECT_EQ(count, 16);
    EXPECT_TRUE(sameEntries(after, changes, 3));
    EXPECT_TRUE(std::equal(after.begin() + 3, after.begin() + 16, before.begin() + 3,
                           [](const PaletteEntry& a, const PaletteEntry& b) {
                               return a.blue == b.blue && a.green == b.green && a.red == b.red;
                           }));
    // What is drawn changes with the palette.
    EXPECT_NE(ImageGetRevision(image), revision);

    // More entries than the image has: its own are replaced, the rest ignored.
    ASSERT_EQ(ImageSetPalette(image, changes, 256), 0);
    // With 256 entries given, all 16 of the image's own come from changes and the count stays 16.
    ASSERT_EQ(ImageGetPalette(image, after, count), 0);
    EXPECT_EQ(count, 16);
    EXPECT_TRUE(sameEntries(after, changes, 16));

    // Zero entries and 257 entries are refused, the same limits the file functions keep.
    EXPECT_EQ(ImageSetPalette(image, changes, 0), 1);
    EXPECT_EQ(ImageSetPalette(image, changes, 257), 1);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));
    (void)ImageDelete(image);

    const ImageHandle colour = createDepthImage(24, 3, 3);
    // A 24-bit image has no palette, so both reading and setting one fail with
    // kBitDepthNotSupported.
    EXPECT_EQ(ImageGetPalette(colour, after, count), 1);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kBitDepthNotSupported));
    EXPECT_EQ(ImageSetPalette(colour, changes, 4), 1);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kBitDepthNotSupported));
    (void)ImageDelete(colour);
}

/*
 * Writes small images to files in many formats and depths, loads each through ImageLoadFile and
 * checks what the imaging library reports. The checks cover size, bit depth, one probed pixel read
 * alone and as part of a column, palette entries, and the format FileGetInfo detects from the
 * bytes. Broken inputs (a missing file, a folder, empty or text files, and files cut short at
 * several points) must each fail with a non-zero result, push their expected codes on the error
 * stack and leave the handle at zero. LoadedImage pairs each load with an ImageDelete, so a handle
 * is released even when an ASSERT leaves a loop early.
 */
#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/imaging/ImageTestSupport.h"
#include "tests/support/ImageWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace imaging;
using zelvora::test::errorCodes;
using zelvora::test::ImageFileKind;
using zelvora::test::ImageWriter;
using zelvora::test::paletteImage;
using zelvora::test::patternColour;
using zelvora::test::patternImage;
using ::testing::ElementsAre;

namespace {

constexpr int kWidth = 13;  // odd, so rows need padding in every format
constexpr int kHeight = 7;
// The probe pixel lies inside the 13 by 7 image, away from its first row and column.
constexpr int kProbeX = 11;
constexpr int kProbeY = 5;

// Each grey level is x * 19 + y, at most 12 * 19 + 6 = 234, so it fits a byte and differs from its
// neighbours; the probe (11, 5) gets 214.
QImage greyImage()
{
    QImage image(kWidth, kHeight, QImage::Format_Grayscale8);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            image.setPixel(x, y, qRgb(x * 19 + y, x * 19 + y, x * 19 + y));
        }
    }
    return image;
}

// White where x + 2y is a multiple of 3 and black elsewhere; at the probe (11, 5) the sum is 21,
// so that pixel is white.
QImage monoImage()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            image.setPixel(x, y, (x + 2 * y) % 3 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    return image;
}

// How the probe pixel is checked. Colour compares blue, green and red with the source, and Palette
// checks the index and its palette entry. None checks only that PixelRead agrees with
// PixelReadColumn; it is used for JPEG and WebP.
enum class Probe { None, Colour, Palette };

// bits is the depth the library must report, which may differ from the source: a 48-bit PNG
// reports 24, and GIFs of 16 and 2 colours report 4 and 1.
struct LoadCase {
    const char* name;
    ImageFileKind kind;
    QImage image;
    int bits;
    Probe probe;
};

// Owns one loaded handle. result is ImageLoadFile's return value, 0 on success, and handle is what
// it wrote, left at 0 when the load fails. The destructor deletes the handle whatever the result
// and discards ImageDelete's return value. Copying is removed so that no handle is deleted twice.
class LoadedImage {
public:
    explicit LoadedImage(const QString& path) { result = ImageLoadFile(path, handle); }
    ~LoadedImage() { (void)ImageDelete(handle); }
    LoadedImage(const LoadedImage&) = delete;
    LoadedImage& operator=(const LoadedImage&) = delete;
    int result = -1;
    ImageHandle handle = 0;
};

}  // namespace

TEST(ImageFile, EachFormatAndDepthLoadsWithItsSizeDepthAndPixels)
{
    const QImage colour = patternImage(kWidth, kHeight);
    // Grey sources go through the Palette probe too: the loaded pixel must be an index whose
    // palette entry equals the grey source colour.
    const LoadCase cases[] = {
        {"24-bit BMP", ImageFileKind::Bmp24, colour, 24, Probe::Colour},
        {"24-bit PNG", ImageFileKind::Png24, colour, 24, Probe::Colour},
        {"24-bit TIFF", ImageFileKind::Tiff24, colour, 24, Probe::Colour},
        {"24-bit PPM", ImageFileKind::Ppm24, colour, 24, Probe::Colour},
        {"24-bit TGA", ImageFileKind::Tga24, colour, 24, Probe::Colour},
        {"JPEG", ImageFileKind::Jpeg24, colour, 24, Probe::None},
        {"WebP", ImageFileKind::Webp24, colour, 24, Probe::None},
        {"48-bit PNG", ImageFileKind::Png48, colour, 24, Probe::Colour},
        {"8-bit palette PNG", ImageFileKind::Png8Palette, paletteImage(kWidth, kHeight, 40), 8, Probe::Palette},
        {"8-bit palette BMP", ImageFileKind::Bmp8Palette, paletteImage(kWidth, kHeight, 40), 8, Probe::Palette},
        {"8-bit palette GIF", ImageFileKind::Gif8Palette, paletteImage(kWidth, kHeight, 40), 8, Probe::Palette},
        // the header's depth wins over the size of the palette
        {"8-bit PNG of 16 colours", ImageFileKind::Png8Palette, paletteImage(kWidth, kHeight, 16), 8, Probe::Palette},
        {"GIF of 16 colours", ImageFileKind::Gif8Palette, paletteImage(kWidth, kHeight, 16), 4, Probe::Palette},
        {"GIF of 2 colours", ImageFileKind::Gif8Palette, paletteImage(kWidth, kHeight, 2), 1, Probe::Palette},
        {"8-bit grey PNG", ImageFileKind::Png8Grey, greyImage(), 8, Probe::Palette},
        {"8-bit grey BMP", ImageFileKind::Bmp8Grey, greyImage(), 8, Probe::Palette},
        {"8-bit grey GIF", ImageFileKind::Gif8Grey, greyImage(), 8, Probe::Palette},
        {"4-bit BMP", ImageFileKind::Bmp4Palette, paletteImage(kWidth, kHeight, 11), 4, Probe::Palette},
        {"1-bit PBM", ImageFileKind::Pbm1, monoImage(), 1, Probe::Palette},
        {"1-bit PNG", ImageFileKind::Png1, monoImage(), 1, Probe::Palette},
        {"1-bit BMP", ImageFileKind::Bmp1, monoImage(), 1, Probe::Palette},
    };
    ImageWriter writer;
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writer.write(c.image, c.kind);
        ASSERT_FALSE(path.isEmpty());
        LoadedImage loaded(path);
        ASSERT_EQ(loaded.result, 0);
        // A successful load leaves the error stack empty.
        EXPECT_EQ(ErrorStackCount(), 0);
        std::int32_t width = 0, height = 0, bits = 0;
        ASSERT_EQ(ImageGetDimensions(loaded.handle, width, height, bits), 0);
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        EXPECT_EQ(bits, c.bits);

        PixelValue pixel{};
        ASSERT_EQ(PixelRead(loaded.handle, kProbeX, kProbeY, pixel), 0);
        // Three bytes per row for rows 0 to kHeight - 1, 21 bytes in all, and sizeof column passes
        // those 21 bytes as the buffer's length.
        std::uint8_t column[3 * kHeight] = {};
        std::int32_t count = 0;
        ASSERT_EQ(PixelReadColumn(loaded.handle, kProbeX, 0, kHeight - 1, column, sizeof column, count), 0);
        // The probe's row starts at byte 3 * kProbeY = 15 of the column, and it must hold the same
        // three bytes that PixelRead gave.
        EXPECT_EQ((PixelValue{column[3 * kProbeY], column[3 * kProbeY + 1], column[3 * kProbeY + 2]}), pixel);
        const QRgb expected = c.image.pixel(kProbeX, kProbeY);
        if (c.probe == Probe::Colour) {
            // PixelValue stores blue first, then green, then red.
            EXPECT_EQ(pixel, (PixelValue{static_cast<std::uint8_t>(qBlue(expected)),
                                         static_cast<std::uint8_t>(qGreen(expected)),
                                         static_cast<std::uint8_t>(qRed(expected))}));
        } else if (c.probe == Probe::Palette) {
            // For an indexed image the first byte is the palette index and the other two bytes are
            // zero.
            EXPECT_EQ(pixel[1], 0);
            EXPECT_EQ(pixel[2], 0);
            PaletteEntry entry;
            ASSERT_EQ(PaletteGetEntry(loaded.handle, entry, pixel[0]), 0);
            EXPECT_EQ(qRgb(entry.red, entry.green, entry.blue), expected);
            // Only an Indexed8 source has an index of its own to compare with; grey and mono
            // sources are checked by colour alone.
            if (c.image.format() == QImage::Format_Indexed8) {
                EXPECT_EQ(pixel[0], c.image.pixelIndex(kProbeX, kProbeY));
            }
        }
    }
}

TEST(ImageFile, FormatsQtWritesItselfLoadToo)
{
    struct Case {
        const char* format;
        int bits;
    };
    // An xpm case has bits 0, which skips the depth check. The xbm case is fed a one-bit image and
    // the others get the colour pattern.
    const Case cases[] = {{"xbm", 1}, {"ico", 24}, {"xpm", 0}};
    ImageWriter writer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // These files are written by Qt's QImageWriter directly, not through ImageWriter's kinds,
        // so the loader is checked against Qt's own output for these formats.
        const QString path = writer.path(QStringLiteral("qt.") + QString::fromLatin1(c.format));
        const QImage source = c.bits == 1 ? monoImage().convertToFormat(QImage::Format_Mono) : patternImage(kWidth, kHeight);
        ASSERT_TRUE(QImageWriter(path, c.format).write(source));
        LoadedImage loaded(path);
        ASSERT_EQ(loaded.result, 0);
        std::int32_t width = 0, height = 0, bits = 0;
        ASSERT_EQ(ImageGetDimensions(loaded.handle, width, height, bits), 0);
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        if (c.bits != 0) {
            EXPECT_EQ(bits, c.bits);
        }
    }
}

TEST(ImageFile, TheContentDecidesTheFormatNotTheName)
{
    ImageWriter writer;
    const QString png = writer.write(patternImage(kWidth, kHeight), ImageFileKind::Png24);
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The PNG's bytes are saved under a .bmp name. The load must still succeed and FileGetInfo
    // must still report PNG.
    const QString misnamed = writer.writeBytes(QStringLiteral("really-a-png.bmp"), file.readAll());
    LoadedImage loaded(misnamed);
    EXPECT_EQ(loaded.result, 0);
    FileInfo info;
    ASSERT_EQ(FileGetInfo(misnamed, info), 0);
    EXPECT_EQ(info.format, "PNG");
}

TEST(ImageFile, BadFilesFailWithTheirCodesAndMakeNoImage)
{
    ImageWriter writer;
    // At 64 by 64 the file is large enough that its first half runs well past the PNG signature
    // and header.
    const QString png = writer.write(patternImage(64, 64), ImageFileKind::Png24);
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();

    struct Case {
        const char* name;
        QString path;
        std::vector<int> codes;
    };
    // Each case lists its codes in the order errorCodes() gives them. An empty file fails to read
    // and then to detect a format, while a cut PNG is detected but fails as an invalid format and
    // then as unreadable.
    const Case cases[] = {
        {"missing file", writer.path(QStringLiteral("nowhere.png")), {error::kFileOpenFailed}},
        {"a folder", writer.path(QString()), {error::kFileOpenFailed}},
        {"zero bytes", writer.writeBytes(QStringLiteral("empty.png"), {}),
         {error::kCannotReadFile, error::kCannotDetectFormat}},
        {"text named .tif", writer.writeBytes(QStringLiteral("notes.tif"), "just some words\nand more\n"),
         {error::kCannotDetectFormat}},
        {"truncated PNG", writer.writeBytes(QStringLiteral("half.png"), whole.left(whole.size() / 2)),
         {error::kInvalidImageFormat, error::kCannotReadFile}},
        {"PNG signature only", writer.writeBytes(QStringLiteral("head.png"), whole.left(8)),
         {error::kInvalidImageFormat, error::kCannotReadFile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageHandle image = 0;
        // ImageLoadFile returns how many errors it pushed, so a failure is non-zero and matches
        // ErrorStackCount.
        const int count = ImageLoadFile(c.path, image);
        EXPECT_NE(count, 0);
        EXPECT_EQ(count, ErrorStackCount());
        EXPECT_EQ(errorCodes(), c.codes);
        EXPECT_EQ(image, 0);
        FileInfo info;
        // Reading only the header, or only the page count, fails for the same files.
        EXPECT_NE(FileGetInfo(c.path, info), 0);
        std::int32_t pages = 0;
        EXPECT_NE(FileGetPageCount(c.path, pages), 0);
    }
    // The stack now holds what FileGetPageCount pushed for the last case, and its first entry
    // names ImageFile.cpp rather than this test's file.
    ErrorEntry entry;
    ASSERT_EQ(ErrorStackGet(0, entry), 0);
    EXPECT_EQ(entry.file, "ImageFile.cpp");
}

TEST(ImageFile, AFileThatEndsEarlyIsCorruptDataInEveryFormat)
{
    // Noise, so that every format's data is large and spans several of its decoder's reads.
    constexpr int kSide = 96;
    // A 96 by 96 image of noise from a linear congruential step with a fixed seed. Each pixel
    // takes the top 24 bits of the seed as its colour, with alpha forced to 0xff, so the files are
    // the same on every run.
    QImage colour(kSide, kSide, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            seed = seed * 1664525U + 1013904223U;
            colour.setPixel(x, y, 0xff000000U | (seed >> 8));
        }
    }
    // The palette source is used for the formats written with an 8-bit palette.
    const QImage palette = paletteImage(kSide, kSide, 40);
    struct Kind {
        const char* name;
        ImageFileKind kind;
        QImage image;
    };
    const Kind kinds[] = {
        {"24-bit BMP", ImageFileKind::Bmp24, colour},
        {"8-bit BMP", ImageFileKind::Bmp8Palette, palette},
        {"1-bit BMP", ImageFileKind::Bmp1, colour},
        {"JPEG", ImageFileKind::Jpeg24, colour},
        {"PNG", ImageFileKind::Png24, colour},
        {"TIFF", ImageFileKind::Tiff24, colour},
        {"GIF", ImageFileKind::Gif8Palette, palette},
        {"PPM", ImageFileKind::Ppm24, colour},
        {"TGA", ImageFileKind::Tga24, colour},
        {"WebP", ImageFileKind::Webp24, colour},
    };
    ImageWriter writer;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const QString path = writer.write(k.image, k.kind);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        {
            LoadedImage loaded(path);  // the whole file, read through the same checks
            ASSERT_EQ(loaded.result, 0);
        }
        struct Cut {
            const char* name;
            qsizetype keep;
        };
        // Three cut points: a 1,000-byte file would be cut to 100, 500 and 875 bytes.
        const Cut cuts[] = {{"a tenth", whole.size() / 10}, {"a half", whole.size() / 2},
                            {"all but the last eighth", whole.size() - whole.size() / 8}};
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(cut.name);
            // The name carries the kept size and the original suffix, so each cut gets its own
            // file and a suffix that matches its content.
            const QString cutPath =
                writer.writeBytes(QStringLiteral("cut-%1.%2").arg(cut.keep).arg(QFileInfo(path).suffix()),
                                  whole.left(cut.keep));
            LoadedImage loaded(cutPath);
            EXPECT_NE(loaded.result, 0);
            EXPECT_EQ(loaded.handle, 0);
            // Wherever the cut falls, the load pushes the same two codes, invalid format then
            // unreadable file, and header-only reading fails as well.
            EXPECT_THAT(errorCodes(), ElementsAre(error::kInvalidImageFormat, error::kCannotReadFile));
            FileInfo info;
            EXPECT_NE(FileGetInfo(cutPath, info), 0);
        }
    }

    // A bitmap one byte short of its last row: Qt stops there without a word.
    const QString bmp = writer.write(colour, ImageFileKind::Bmp24);
    // This time the last row lacks only one byte, and the load must still be rejected with the
    // same two codes rather than accepted with a short row.
    QFile file(bmp);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString short1 = writer.writeBytes(QStringLiteral("short.bmp"), file.readAll().chopped(1));
    LoadedImage loaded(short1);
    EXPECT_EQ(loaded.handle, 0);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kInvalidImageFormat, error::kCannotReadFile));
}

TEST(ImageFile, InfoPagesAndTilesWithoutLoading)
{
    ImageWriter writer;
    // FileGetInfo reads the BMP's header without making an image. It must report 4 bits per pixel
    // and 16 palette entries, although the source used 11 colours.
    const QString bmp4 = writer.write(paletteImage(kWidth, kHeight, 11), ImageFileKind::Bmp4Palette);
    FileInfo info;
    ASSERT_EQ(FileGetInfo(bmp4, info), 0);
    EXPECT_EQ(info.format, "BMP");
    EXPECT_EQ(info.header.width, kWidth);
    EXPECT_EQ(info.header.height, kHeight);
    EXPECT_EQ(info.header.bitCount, 4);
    EXPECT_EQ(info.header.clrUsed, 16U);
    EXPECT_EQ(info.header.sizeImage, 8U * kHeight);  // 13 nibbles padded to 8 bytes
    EXPECT_EQ(info.header.xPelsPerMeter, 2835);

    const QString tiff = writer.write(patternImage(kWidth, kHeight), ImageFileKind::Tiff24);
    ASSERT_EQ(FileGetInfo(tiff, info), 0);
    EXPECT_EQ(info.format, "TIFF");
    EXPECT_EQ(info.header.bitCount, 24);
    EXPECT_EQ(info.header.clrUsed, 0U);

    std::int32_t pages = 0, across = 0, down = 0;
    // Pages count from 1. The single-page TIFF has one page of one tile across and one down, and
    // asking for page 2 fails with kPageDoesNotExist.
    ASSERT_EQ(FileGetPageCount(tiff, pages), 0);
    EXPECT_EQ(pages, 1);
    ASSERT_EQ(FileGetTileCount(tiff, 1, across, down), 0);
    EXPECT_EQ(across, 1);
    EXPECT_EQ(down, 1);
    EXPECT_NE(FileGetTileCount(tiff, 2, across, down), 0);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kPageDoesNotExist));
}

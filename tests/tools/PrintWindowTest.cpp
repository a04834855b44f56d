// Window capture printing: screen capture, packed DIBs, the page fit and the
// banded print.

#include "platform/imaging/PackedDib.h"
#include "tests/support/GuiTestSupport.h"
#include "tools/print/PrintWindow.h"

#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

using namespace zelvora;

namespace {

// A DIB header of headerSize bytes (40 or 12) with the bit count and used-colour
// count given, followed by padding bytes.
QByteArray header(int headerSize, int bitCount, std::uint32_t used = 0, int padding = 2048)
{
    // Zero-filled, so any field not put stays 0, including the used-colour count. The 2048 padding
    // bytes exceed the largest colour table any case expects (1024 bytes), so only the "cut short"
    // case runs out of data.
    QByteArray bytes(headerSize + padding, '\0');
    // Writes value little-endian, lowest byte first.
    auto put = [&](int at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(0, static_cast<std::uint32_t>(headerSize), 4);
    // The 40-byte info header holds the bit count at 14 and the used colours at 32. The 12-byte
    // core header holds the bit count at 10 and has no used-colour field.
    if (headerSize == 40) {
        put(14, static_cast<std::uint32_t>(bitCount), 2);
        put(32, used, 4);
    } else {
        put(10, static_cast<std::uint32_t>(bitCount), 2);
    }
    return bytes;
}

// Reads a little-endian 32-bit value by starting at the highest byte and shifting the lower bytes
// in.
std::uint32_t u32(const QByteArray& bytes, int at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    return printer;
}

}  // namespace

TEST(PackedDib, BitCountsAndHeaderFacts)
{
    // Both numbers count: {4, 1} gives 4 and {3, 8} gives 24. The result is a supported depth: 0
    // and 1 give 1, 2 gives 4, and 16 and 32 give 24.
    const std::pair<std::pair<int, int>, int> counts[] = {
        {{1, 0}, 1}, {{1, 1}, 1}, {{1, 2}, 4}, {{1, 4}, 4}, {{4, 1}, 4},
        {{1, 8}, 8}, {{1, 16}, 24}, {{3, 8}, 24}, {{1, 32}, 24},
    };
    for (const auto& [in, bits] : counts)
        EXPECT_EQ(DibBitCount(in.first, in.second), bits) << in.first << " x " << in.second;

    struct Case {
        const char* name;
        QByteArray dib;
        int colors, tableBytes, pixelBits;
    };
    // 8 bits means 256 entries x 4 bytes = 1024, so pixels start at 40 + 1024 = 1064. A used count
    // of 10 gives 40 + 40 = 80. Core entries are 3 bytes: 256 x 3 = 768 and 12 + 768 = 780. 24
    // bits has no table unless a used count is given.
    const Case cases[] = {
        {"1 bit", header(40, 1), 2, 8, 48},
        {"4 bits", header(40, 4), 16, 64, 104},
        {"8 bits", header(40, 8), 256, 1024, 1064},
        {"8 bits, 10 used", header(40, 8, 10), 10, 40, 80},
        {"24 bits", header(40, 24), 0, 0, 40},
        {"24 bits, 3 used", header(40, 24, 3), 3, 12, 52},
        {"core, 8 bits", header(12, 8), 256, 768, 780},
        {"core, 4 bits", header(12, 4), 16, 48, 60},
        {"cut short", header(40, 8).left(20), 0, 0, 0},
        {"empty", QByteArray(), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DibColorCount(c.dib), c.colors);
        EXPECT_EQ(DibColorTableBytes(c.dib), c.tableBytes);
        EXPECT_EQ(DibPixelBits(c.dib), c.pixelBits);
    }
    EXPECT_EQ(DibImageBytes(3, 2, 24), 24);  // 9 bytes a row, padded to 12
    // 9 one-bit pixels take 2 bytes, padded to 4, times 2 rows gives 8.
    EXPECT_EQ(DibImageBytes(9, 2, 1), 8);
    // 300000 bytes a row times 100000 rows is 3e10, past int range, and is reported as -1.
    EXPECT_EQ(DibImageBytes(100'000, 100'000, 24), -1);
}

TEST(PackedDib, PacksBitmapsBottomRowFirstAndReadsThemBack)
{
    // Every pixel is distinct, so each decoded pixel proves it came back to its own place.
    QImage rgb(3, 2, QImage::Format_RGB32);
    rgb.setPixel(0, 0, qRgb(1, 2, 3));
    rgb.setPixel(1, 0, qRgb(4, 5, 6));
    rgb.setPixel(2, 0, qRgb(7, 8, 9));
    rgb.setPixel(0, 1, qRgb(10, 11, 12));
    rgb.setPixel(1, 1, qRgb(13, 14, 15));
    rgb.setPixel(2, 1, qRgb(16, 17, 18));
    // 9 pixels wide puts pixel 8 in a second byte, so row padding and the byte boundary are both
    // exercised.
    QImage mono(9, 2, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(8, 0, 1);
    mono.setPixel(0, 1, 1);
    QImage indexed(5, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            indexed.setPixel(x, y, static_cast<uint>((x + y) % 3));

    struct Case {
        const char* name;
        QImage bitmap;
        int bitCount, colors, imageBytes;
    };
    // 32- and 16-bit sources both pack as 24 bits with no table. The 8-bit image gets all 256
    // table entries although it uses 3, since its 5-byte rows pad to 8 and 8 x 3 rows = 24.
    const Case cases[] = {
        {"32 bits", rgb, 24, 0, 24},
        {"16 bits", rgb.convertToFormat(QImage::Format_RGB16), 24, 0, 24},
        {"1 bit", mono, 1, 2, 8},
        {"8 bits", indexed, 8, 256, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray dib = MakePackedDib(c.bitmap);
        ASSERT_EQ(dib.size(), 40 + c.colors * 4 + c.imageBytes);
        EXPECT_EQ(u32(dib, 0), 40u);
        EXPECT_EQ(u32(dib, 4), static_cast<std::uint32_t>(c.bitmap.width()));
        EXPECT_EQ(u32(dib, 8), static_cast<std::uint32_t>(c.bitmap.height()));
        // Reads the two 16-bit fields at 12 and 14 as one value.
        EXPECT_EQ(u32(dib, 12), 1u | (static_cast<std::uint32_t>(c.bitCount) << 16));  // planes, bit count
        EXPECT_EQ(u32(dib, 16), 0u);                                                    // uncompressed
        EXPECT_EQ(u32(dib, 20), static_cast<std::uint32_t>(c.imageBytes));
        EXPECT_EQ(DibPixelBits(dib), 40 + c.colors * 4);
        const QImage back = imaging::DecodePackedDib(dib);
        ASSERT_EQ(back.size(), c.bitmap.size());
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x)
                ASSERT_EQ(back.pixel(x, y), c.bitmap.pixel(x, y)) << x << "," << y;
    }
    // the bottom row comes first: blue, green, red
    const QByteArray dib = MakePackedDib(rgb);
    // Rows are 12 bytes long, so offset 40 is the first stored row and 52 the second.
    EXPECT_EQ(dib.mid(40, 3), QByteArray("\x0c\x0b\x0a", 3));
    EXPECT_EQ(dib.mid(52, 3), QByteArray("\x03\x02\x01", 3));

    EXPECT_TRUE(MakePackedDib(QImage()).isEmpty());
    QByteArray compressed = dib;
    // Byte 16 is the low byte of the compression field; any non-zero value is rejected.
    compressed[16] = 1;
    for (const QByteArray& bad : {dib.left(50), compressed, header(40, 16)})
        EXPECT_TRUE(imaging::DecodePackedDib(bad).isNull());
}

TEST(DibPage, FillsThePrintableWidthKeepingTheProportions)
{
    // 4800 wide at 100 x 50 gives 2400 high. When the second and third numbers are 300 and 600,
    // the height doubles to 4800. The height is never clipped to the page.
    EXPECT_EQ(FitDibToPageWidth(4800, 600, 600, 100, 50), QRect(0, 0, 4800, 2400));
    EXPECT_EQ(FitDibToPageWidth(4800, 300, 600, 100, 50), QRect(0, 0, 4800, 4800));
    EXPECT_EQ(FitDibToPageWidth(4800, 600, 600, 100, 1000), QRect(0, 0, 4800, 48000));  // past the page
    EXPECT_TRUE(FitDibToPageWidth(4800, 600, 600, 0, 50).isEmpty());

    // a band across the middle of that page takes the DIB's middle rows
    const QRect page(0, 0, 4800, 2400);
    // The scale is 50 / 2400 = 1 / 48, so page rows 1200 to 1680 map to DIB rows 25 to 35.
    const std::optional<DibBandPart> part = DibBandSource(page, QRect(0, 1200, 4800, 480), QSize(100, 50));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->target, QRect(0, 1200, 4800, 480));
    EXPECT_EQ(part->source, QRect(0, 25, 100, 10));
    // A band starting at the fitted height's bottom covers no DIB rows, so there is no part.
    EXPECT_FALSE(DibBandSource(page, QRect(0, 2400, 4800, 100), QSize(100, 50)));
}

TEST(DibPrint, PrintsOnePageOrSaysWhyNot)
{
    test::EnsureApplication();
    QTemporaryDir dir;
    QImage pixels(100, 50, QImage::Format_RGB32);
    pixels.fill(qRgb(20, 120, 220));
    const QByteArray dib = MakePackedDib(pixels);

    struct Case {
        const char* name;
        QByteArray dib;
        QString file;  // "" no printer
        int code;
    };
    const Case cases[] = {
        {"printed", dib, dir.filePath(QStringLiteral("page.pdf")), dibprint::kOk},
        {"no DIB", QByteArray(), dir.filePath(QStringLiteral("a.pdf")), dibprint::kNoDib},
        {"not a DIB", QByteArray(60, 'x'), dir.filePath(QStringLiteral("b.pdf")), dibprint::kBadDib},
        {"no printer", dib, QString(), dibprint::kNoPrinter},
        {"cannot start", dib, dir.filePath(QStringLiteral("missing/c.pdf")), dibprint::kStartDocFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty file name stands for no printer at all.
        EXPECT_EQ(PrintDibBanded(c.dib, QString(), c.file.isEmpty() ? nullptr : pdfPrinter(c.file)), c.code);
    }
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s])"));
    const QString text = QString::fromLatin1(test::readFile(dir.filePath(QStringLiteral("page.pdf"))));
    EXPECT_EQ(text.count(page), 1);
}

TEST(ScreenCapture, TakesWhatLiesOnTheScreenAndNothingElse)
{
    test::EnsureApplication();
    QWidget window;
    // Frameless, so the captured size is the 60 x 40 geometry with no decorations.
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(30, 160, 90));
    window.setPalette(palette);
    auto* child = new QWidget(&window);
    new QWidget(&window);
    // The first child created is the one returned, not the later one.
    EXPECT_EQ(FirstChildWindow(&window), child);
    EXPECT_EQ(FirstChildWindow(nullptr), nullptr);

    window.setGeometry(20, 30, 60, 40);
    window.show();
    test::processEvents();
    window.repaint();
    const QImage whole = CaptureWindowBitmap(&window);
    if (whole.isNull())
        GTEST_SKIP() << "this platform does not let programs read the screen";
    EXPECT_EQ(whole.size(), QSize(60, 40));
    EXPECT_EQ(whole.pixel(30, 20), qRgb(30, 160, 90));

    // partly off the screen: only the visible part
    window.move(-25, 30);
    test::processEvents();
    window.repaint();
    EXPECT_EQ(CaptureWindowBitmap(&window).size(), QSize(35, 40));

    EXPECT_TRUE(CaptureScreenRect(QRect(-500, -500, 100, 100)).isNull());  // wholly off
    EXPECT_TRUE(CaptureScreenRect(QRect(10, 10, 0, 5)).isNull());
    EXPECT_TRUE(CaptureWindowBitmap(nullptr).isNull());
}

/*
 * Captures what a window or a part of the screen shows, packs the bitmap as a DIB and prints it
 * across a page's width on the default printer. PrintCapturedBitmap drives the chain:
 * MakePackedDib writes the header, colour table and bottom-up rows into one zero-filled block,
 * then PrintDibBanded decodes that block into an image. PrintDibBanded sizes the image with
 * FitDibToPageWidth and paints the page in kPageBands horizontal strips through PrintDibBand,
 * which maps each strip to its source rows with DibBandSource. The header readers go through
 * headerBytes, so a block too short for its header gives 0 from each of them. No state is kept
 * between calls: each job opens its own printer and painter.
 */
#include "tools/print/PrintWindow.h"

#include "platform/imaging/PackedDib.h"
#include "platform/system/LittleEndian.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace zelvora {

namespace {

constexpr int kInfoHeaderBytes = 40;
constexpr int kCoreHeaderBytes = 12;
// A used-colour count beyond this is no colour table anyone means.
constexpr std::uint32_t kMaxColors = 1u << 24;
// Qt's printers band nothing themselves: the page is drawn in this many strips.
constexpr int kPageBands = 16;

// Callers check that the block is long enough before reading; headerBytes does this for every read
// past offset 0.
std::uint32_t readU32(const QByteArray& bytes, int at)
{
    return le::getUint32(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + at);
}

std::uint16_t readU16(const QByteArray& bytes, int at)
{
    return le::getUint16(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + at);
}

void putU32(char* at, std::uint32_t value)
{
    le::putInt32(reinterpret_cast<std::uint8_t*>(at), static_cast<std::int32_t>(value));
}

void putU16(char* at, std::uint16_t value)
{
    le::putUint16(reinterpret_cast<std::uint8_t*>(at), value);
}

// The header's size when the block holds that much, else 0.
int headerBytes(const QByteArray& dib)
{
    // Fewer than 4 bytes cannot hold the size field itself.
    if (dib.size() < 4)
        return 0;
    const std::uint32_t size = readU32(dib, 0);
    // A 40-byte header must be wholly present, while any other size is checked only against the 12
    // bytes of a core header and the block's length. For example, a 20-byte block that starts with
    // 40 gives 0, and one that starts with 12 gives 12.
    const int needed = size == kInfoHeaderBytes ? kInfoHeaderBytes : kCoreHeaderBytes;
    if (dib.size() < needed || size > static_cast<std::uint32_t>(dib.size()))
        return 0;
    return static_cast<int>(size);
}

// The colour index of pixel (x, y) of a bitmap of 8 bits or less.
int pixelIndex(const QImage& bitmap, int x, int y)
{
    // These 8-bit formats have no colour table, so the byte itself is taken as the index instead
    // of using QImage::pixelIndex, which serves indexed formats.
    if (bitmap.format() == QImage::Format_Grayscale8 || bitmap.format() == QImage::Format_Alpha8)
        return bitmap.constScanLine(y)[x];
    return bitmap.pixelIndex(x, y);
}

}  // namespace

// ---- capture ---------------------------------------------------------------------

QWidget* FirstChildWindow(const QWidget* window)
{
    if (window == nullptr)
        return nullptr;
    // Non-widget children, such as layouts or timers, are skipped.
    for (QObject* child : window->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            return widget;
    return nullptr;
}

QImage CaptureWindowBitmap(const QWidget* window)
{
    if (window == nullptr)
        return {};
    // A top-level window is taken with its frame, already in global coordinates. A child widget
    // knows only its parent-relative position, so its origin is mapped to the screen and only its
    // own size is used.
    const QRect area = window->isWindow() ? window->frameGeometry()
                                          : QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    return CaptureScreenRect(area);
}

QImage CaptureScreenRect(const QRect& rect)
{
    if (rect.isEmpty())
        return {};
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    const QRect screenArea = screen->geometry();
    // The edges are exclusive (left + width) rather than QRect::right(). For example, rect (-50,
    // 10, 200x100) on a 1920x1080 screen at (0, 0) gives left 0, right 150, top 10 and bottom 110,
    // so 150x100 pixels are grabbed.
    const int left = std::max(rect.left(), screenArea.left());
    const int top = std::max(rect.top(), screenArea.top());
    const int right = std::min(rect.left() + rect.width(), screenArea.left() + screenArea.width());
    const int bottom = std::min(rect.top() + rect.height(), screenArea.top() + screenArea.height());
    // A window wholly off the screen leaves nothing to capture.
    if (right <= left || bottom <= top)
        return {};
    // Window id 0 grabs from the whole screen, so the clipped area is given relative to the
    // screen's top-left corner.
    const QPixmap pixels =
        screen->grabWindow(0, left - screenArea.left(), top - screenArea.top(), right - left, bottom - top);
    return pixels.isNull() ? QImage() : pixels.toImage();
}

int DevicePaletteCount(const QPaintDevice& device)
{
    return device.depth() <= 8 ? device.colorCount() : -1;
}

std::optional<QList<QRgb>> CaptureSystemPalette()
{
    // Displays here are true colour: there is no system palette to read.
    return std::nullopt;
}

// ---- packed DIBs -------------------------------------------------------------------

int DibBitCount(int planes, int bitsPerPixel)
{
    // Planes times bits is raised to the next DIB depth: 2 bits give 4, and 16 or 32 bits give 24.
    const int bits = planes * bitsPerPixel;
    if (bits <= 1)
        return 1;
    if (bits <= 4)
        return 4;
    if (bits <= 8)
        return 8;
    return 24;
}

std::int64_t DibImageBytes(int width, int height, int bitCount)
{
    if (width < 0 || height < 0 || bitCount < 0)
        return -1;
    // Each row is rounded up to whole 32-bit words. For example, width 10 at 24 bits gives (240 +
    // 31) / 32 = 8 words, or 32 bytes a row, and 100 rows give 3200. The 64-bit product reports -1
    // for an oversize image instead of wrapping.
    const std::int64_t bytes = (static_cast<std::int64_t>(width) * bitCount + 31) / 32 * 4 * height;
    return bytes > std::numeric_limits<std::int32_t>::max() ? -1 : bytes;
}

int DibColorCount(const QByteArray& dib)
{
    const int header = headerBytes(dib);
    if (header == 0)
        return 0;
    if (header == kInfoHeaderBytes) {
        // Offset 32 of a 40-byte header holds the used-colour count; 0 there means the full table
        // for the bit count.
        const std::uint32_t used = readU32(dib, 32);
        if (used != 0)
            return static_cast<int>(std::min(used, kMaxColors));
    }
    // The bit count sits at offset 14 after a 40-byte header and at offset 10 after a core header.
    const int bitCount = readU16(dib, header == kInfoHeaderBytes ? 14 : 10);
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

int DibColorTableBytes(const QByteArray& dib)
{
    // For example, an 8-bit block with a 40-byte header and no used count gives 256 x 4 = 1024
    // bytes; with its pixel rows starting at 40 + 1024 = 1064.
    return DibColorCount(dib) * (headerBytes(dib) == kInfoHeaderBytes ? 4 : 3);
}

int DibPixelBits(const QByteArray& dib)
{
    const int header = headerBytes(dib);
    return header == 0 ? 0 : header + DibColorTableBytes(dib);
}

QByteArray MakePackedDib(const QImage& bitmap, const std::optional<QList<QRgb>>& palette)
{
    if (bitmap.isNull())
        return {};
    const int width = bitmap.width();
    const int height = bitmap.height();
    // Depths above 8, such as 32-bit screen grabs, are written as 24-bit rows with no colour table
    // (colors 0).
    const int bitCount = DibBitCount(1, bitmap.depth());
    const std::int64_t imageBytes = DibImageBytes(width, height, bitCount);
    const int colors = bitCount <= 8 ? 1 << bitCount : 0;
    // The size is computed in 64 bits, so a block past the 32-bit limit is refused with an empty
    // result instead of wrapping.
    const std::int64_t total = kInfoHeaderBytes + std::int64_t{colors} * 4 + imageBytes;
    if (imageBytes < 0 || total > std::numeric_limits<std::int32_t>::max())
        return {};

    // The block starts zero-filled, and several parts rely on this: the header fields not set
    // below, the fourth byte of each table entry, the row padding, and the 1- and 4-bit rows,
    // which are OR-ed into.
    QByteArray dib(static_cast<qsizetype>(total), '\0');
    char* data = dib.data();
    // Height is written as a positive value, which marks the rows as stored bottom row first.
    putU32(data, kInfoHeaderBytes);
    putU32(data + 4, static_cast<std::uint32_t>(width));
    putU32(data + 8, static_cast<std::uint32_t>(height));
    putU16(data + 12, 1);
    putU16(data + 14, static_cast<std::uint16_t>(bitCount));
    putU32(data + 20, static_cast<std::uint32_t>(imageBytes));

    // The colour table: the palette the indexes refer to, else the bitmap's own
    // colours (a grey ramp for a grey bitmap).
    QList<QRgb> table = palette ? *palette : bitmap.colorTable();
    if (table.isEmpty() && colors > 0) {
        // Only an indexed bitmap with neither a palette nor a colour table reaches this grey ramp.
        // For example, 2 colours give 0 and 255, 16 colours give i x 17, and 256 colours give i
        // itself.
        for (int i = 0; i < colors; ++i) {
            const int level = colors == 1 ? 0 : i * 255 / (colors - 1);
            table.append(qRgb(level, level, level));
        }
    }
    char* entry = data + kInfoHeaderBytes;
    // A table shorter than colors leaves the remaining entries black.
    for (int i = 0; i < colors && i < table.size(); ++i, entry += 4) {
        entry[0] = static_cast<char>(qBlue(table[i]));
        entry[1] = static_cast<char>(qGreen(table[i]));
        entry[2] = static_cast<char>(qRed(table[i]));
    }

    // A height of 0 gives imageBytes 0; max(height, 1) only keeps the division from dividing by
    // zero.
    const qsizetype stride = static_cast<qsizetype>(imageBytes / std::max(height, 1));
    char* bits = data + kInfoHeaderBytes + colors * 4;
    if (bitCount == 24) {
        // BGR888 stores its bytes as blue, green, red, the order of a 24-bit DIB row, so each scan
        // line copies as it is and its padding stays 0.
        const QImage bgr = bitmap.convertToFormat(QImage::Format_BGR888);
        for (int y = 0; y < height; ++y)
            std::memcpy(bits + (height - 1 - y) * stride, bgr.constScanLine(y), static_cast<std::size_t>(width) * 3);
        return dib;
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(bits + (height - 1 - y) * stride);
        for (int x = 0; x < width; ++x) {
            // The mask keeps each index inside the table; for example, a 4-bit bitmap's index 17
            // becomes 1.
            const int index = pixelIndex(bitmap, x, y) & (colors - 1);
            if (bitCount == 8) {
                row[x] = static_cast<std::uint8_t>(index);
            } else if (bitCount == 4) {
                // Two pixels share a byte, with the even-numbered one in the high nibble: pixels 0
                // and 1 with indexes 3 and 5 give 0x35.
                row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
            } else if (index != 0) {
                // Bit 7 is the leftmost pixel of each byte, and index 0 leaves its zeroed bit
                // clear.
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return dib;
}

// ---- printing ----------------------------------------------------------------------

std::unique_ptr<QPrinter> OpenDefaultPrinterDC()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    return printer->isValid() ? std::move(printer) : nullptr;
}

QRect FitDibToPageWidth(int horzRes, int dpiX, int dpiY, int dibWidth, int dibHeight)
{
    if (horzRes <= 0 || dpiX <= 0 || dpiY <= 0 || dibWidth <= 0 || dibHeight <= 0)
        return {};
    // Height keeps the DIB's proportions in physical units even when the horizontal and vertical
    // DPI differ. For example, horzRes 4800, 600 x 600 DPI and an 800 x 600 DIB give 600 x 4800 x
    // 600 / (800 x 600) = 3600. The double avoids integer overflow, and the cap keeps the cast in
    // range.
    const double bottom = static_cast<double>(dibHeight) * horzRes * dpiY / (static_cast<double>(dibWidth) * dpiX);
    const int height = static_cast<int>(std::min<double>(bottom, std::numeric_limits<int>::max()));
    return {0, 0, horzRes, height};
}

QRect FitDibToPageWidth(const QPrinter& printer, int dibWidth, int dibHeight)
{
    return FitDibToPageWidth(printer.width(), printer.logicalDpiX(), printer.logicalDpiY(), dibWidth, dibHeight);
}

std::optional<DibBandPart> DibBandSource(const QRect& page, const QRect& band, QSize dib)
{
    const QRect part = page.intersected(band);
    if (part.isEmpty() || dib.isEmpty())
        return std::nullopt;
    // Scales are printer pixels per DIB pixel; the strip is divided back into DIB pixels, rounded
    // half up and clipped to the DIB. For example, a 4800 x 3600 page for 800 x 600 pixels (scale
    // 6) with band rows 0-299 gives source (0, 0, 800, 50).
    const double scaleX = static_cast<double>(page.width()) / dib.width();
    const double scaleY = static_cast<double>(page.height()) / dib.height();
    const auto round = [](double value) { return static_cast<int>(value + 0.5); };
    const int left = round((part.left() - page.left()) / scaleX);
    const int top = round((part.top() - page.top()) / scaleY);
    const int right = std::min(round(left + part.width() / scaleX), dib.width());
    const int bottom = std::min(round(top + part.height() / scaleY), dib.height());
    return DibBandPart{part, QRect(left, top, right - left, bottom - top)};
}

int PrintDibBand(QPainter& painter, const QRect& page, const QRect& band, bool graphics, const QImage& dib)
{
    if (!graphics)
        return dibprint::kOk;
    const std::optional<DibBandPart> part = DibBandSource(page, band, dib.size());
    if (!part)
        return dibprint::kOk;
    // The painter is checked only once a strip holds part of the page, so strips with nothing to
    // draw succeed even on an inactive painter.
    if (!painter.isActive())
        return dibprint::kBandFailed;
    // A strip thinner than half a source row shows no row of its own.
    if (part->source.isEmpty())
        return dibprint::kOk;
    painter.drawImage(QRectF(part->target), dib, QRectF(part->source));
    // Only a printer reports an error state; any other paint device counts as drawn.
    const auto* printer = dynamic_cast<const QPrinter*>(painter.device());
    return printer != nullptr && printer->printerState() == QPrinter::Error ? dibprint::kBandFailed : dibprint::kOk;
}

int PrintDibBanded(const QByteArray& dib, const QString& jobName)
{
    // An empty block is refused before any printer is opened.
    if (dib.isEmpty())
        return dibprint::kNoDib;
    return PrintDibBanded(dib, jobName, OpenDefaultPrinterDC());
}

int PrintDibBanded(const QByteArray& dib, const QString& jobName, std::unique_ptr<QPrinter> printer)
{
    if (dib.isEmpty())
        return dibprint::kNoDib;
    // Decoding comes before the printer check, so a bad block reports kBadDib even when there is
    // no printer.
    const QImage image = imaging::DecodePackedDib(dib);
    if (image.isNull())
        return dibprint::kBadDib;
    if (!printer)
        return dibprint::kNoPrinter;

    const QRect page = FitDibToPageWidth(*printer, image.width(), image.height());
    printer->setDocName(jobName.isEmpty() ? QString::fromLatin1(kDefaultDibJobName) : jobName);
    QPainter painter;
    if (!painter.begin(printer.get()))
        return dibprint::kStartDocFailed;
    // Colour on colour: each printed pixel takes one source pixel, no blending.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);

    int code = dibprint::kOk;
    const int width = printer->width();
    const int height = printer->height();
    // The loop stops at the first band that does not return kOk, and later strips stay undrawn.
    for (int band = 0; band < kPageBands && code == dibprint::kOk; ++band) {
        // The 64-bit product keeps height x band in range. With height 4800, band 3 covers rows
        // 900-1199; each band's bottom is the next band's top, so the strips tile the page.
        const int top = static_cast<int>(static_cast<std::int64_t>(height) * band / kPageBands);
        const int bottom = static_cast<int>(static_cast<std::int64_t>(height) * (band + 1) / kPageBands);
        // Any band that fails fails the job.
        code = PrintDibBand(painter, page, QRect(0, top, width, bottom - top), true, image);
    }
    // An error the printer reports after every band was drawn becomes kPageFailed.
    if (code == dibprint::kOk && printer->printerState() == QPrinter::Error)
        code = dibprint::kPageFailed;
    if (code != dibprint::kOk)
        (void)printer->abort();  // the code returned tells the failure, aborted or not
    // end() runs even after abort, and its failure replaces any earlier code.
    if (!painter.end())
        code = dibprint::kEndDocFailed;
    return code;
}

void PrintCapturedBitmap(const QImage& bitmap, const std::optional<QList<QRgb>>& palette, const QString& jobName)
{
    // A null bitmap, or one too large for 32 bits, gives an empty block and prints nothing.
    const QByteArray dib = MakePackedDib(bitmap, palette);
    if (dib.isEmpty())
        return;
    // Nobody is told the print's result: the captured picture is printed as best the
    // printer can.
    (void)PrintDibBanded(dib, jobName);
}

}  // namespace zelvora

#pragma once
// Window capture printing: what a window or a part of the screen shows, captured
// into a bitmap, packed as a device-independent bitmap (DIB) and printed across the
// width of a page, band by band. Plain functions; nothing else in the program uses
// them.
//
// A packed DIB is one block: a 40-byte header (little-endian: size 40, width,
// height, planes 1, bit count 1, 4, 8 or 24, compression 0, image size, the rest 0),
// the colour table (4 bytes an entry: blue, green, red, 0) and the pixel rows,
// bottom row first, each padded to a multiple of 4 bytes.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;
class QPrinter;
class QWidget;

namespace zelvora {

// Results of PrintDibBanded (0 = printed).
namespace dibprint {
inline constexpr int kOk = 0;
inline constexpr int kBadDib = 3;          // the block is not a DIB this program can read
inline constexpr int kNoPrinter = 6;
inline constexpr int kBandFailed = 9;      // a band could not be drawn: the job failed
inline constexpr int kStartDocFailed = 11;
inline constexpr int kPageFailed = 15;
inline constexpr int kEndDocFailed = 17;
inline constexpr int kNoDib = 20;
}  // namespace dibprint

// ---- capture ---------------------------------------------------------------------
// The first child widget of window; nullptr when it has none.
[[nodiscard]] QWidget* FirstChildWindow(const QWidget* window);
// What window shows on the screen, frame included; a null image when the window is
// null or nothing of it is on the screen, or the platform does not let a program
// read the screen.
[[nodiscard]] QImage CaptureWindowBitmap(const QWidget* window);
// That part of the screen, clipped to the primary screen; null when the rectangle
// is empty before or after clipping or the screen cannot be read.
[[nodiscard]] QImage CaptureScreenRect(const QRect& rect);
// The screen's colour count: its palette size for a palette display (8 bits or
// less), else -1 (more colours than a palette holds).
[[nodiscard]] int DevicePaletteCount(const QPaintDevice& device);
// The display's palette; nullopt on a display without one (every true-colour
// display).
[[nodiscard]] std::optional<QList<QRgb>> CaptureSystemPalette();

// ---- packed DIBs -------------------------------------------------------------------
// planes x bits per pixel raised to 1, 4, 8 or 24.
[[nodiscard]] int DibBitCount(int planes, int bitsPerPixel);
// Bytes of the pixel rows of a DIB (each row padded to 4 bytes); -1 when it does not
// fit in 32 bits.
[[nodiscard]] std::int64_t DibImageBytes(int width, int height, int bitCount);
// Of the header at the start of dib (a 40-byte header or a 12-byte core header):
// the colour count (a 40-byte header's used-colour count when set, else 2, 16 or 256
// for 1, 4 or 8 bits, 0 otherwise), the colour table's size (4 bytes an entry after
// a 40-byte header, 3 after any other) and where the pixel rows start. 0 for a block
// too short for its header.
[[nodiscard]] int DibColorCount(const QByteArray& dib);
[[nodiscard]] int DibColorTableBytes(const QByteArray& dib);
[[nodiscard]] int DibPixelBits(const QByteArray& dib);
// The bitmap as a packed DIB; palette gives the colours that an indexed bitmap's
// indexes stand for (a captured screen palette), none its own colour table. An empty
// block for a null bitmap.
[[nodiscard]] QByteArray MakePackedDib(const QImage& bitmap, const std::optional<QList<QRgb>>& palette = {});
// A packed DIB's pixels are read by imaging::DecodePackedDib.

// ---- printing ----------------------------------------------------------------------
// The system's default printer; nullptr when there is none.
[[nodiscard]] std::unique_ptr<QPrinter> OpenDefaultPrinterDC();
// The page rectangle that fills the printable width and keeps the DIB's proportions
// on the printer's pixel grid: (0, 0) to (horzRes, dibHeight x horzRes x dpiY /
// (dibWidth x dpiX)), truncated. A tall DIB reaches past the page's bottom; only what
// lies on the page prints. Empty for an empty DIB or printer.
[[nodiscard]] QRect FitDibToPageWidth(int horzRes, int dpiX, int dpiY, int dibWidth, int dibHeight);
[[nodiscard]] QRect FitDibToPageWidth(const QPrinter& printer, int dibWidth, int dibHeight);
// The DIB's source rectangle (in its top-down pixel rows) for the part of page
// that lies in band, and that part; nullopt when they do not meet.
struct DibBandPart {
    QRect target;  // on the page
    QRect source;  // in the DIB's pixels
};
[[nodiscard]] std::optional<DibBandPart> DibBandSource(const QRect& page, const QRect& band, QSize dib);
// Draws the part of the page in band (nothing when graphics is false); kBandFailed
// when the painter cannot draw.
[[nodiscard]] int PrintDibBand(QPainter& painter, const QRect& page, const QRect& band, bool graphics,
                               const QImage& dib);
// Prints the DIB across the width of one page of printer (the default printer when
// none is given), in horizontal bands; a dibprint code. A missing job name gets
// kDefaultDibJobName.
inline constexpr const char* kDefaultDibJobName = "Zelvora";
[[nodiscard]] int PrintDibBanded(const QByteArray& dib, const QString& jobName);
[[nodiscard]] int PrintDibBanded(const QByteArray& dib, const QString& jobName, std::unique_ptr<QPrinter> printer);
// Packs the bitmap and prints it on the default printer; nothing happens to a null
// bitmap. The print's result is for nobody to see.
void PrintCapturedBitmap(const QImage& bitmap, const std::optional<QList<QRgb>>& palette, const QString& jobName);

}  // namespace zelvora

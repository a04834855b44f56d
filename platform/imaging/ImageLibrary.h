#pragma once
// The image library: images held by integer handles, file loading, pixel access,
// display into a QPainter, printing and the error stack.
//
// Every call that can fail returns the number of entries it pushed on the error
// stack (0 = success). The stack is cleared at the start of each such call, so after
// a failing call it holds exactly that call's entries until the next library call.
// The calls that answer without a count (ImageIsValid, ImageGetRevision, ImageToQImage,
// ImageTakeAnnotationTag, DisplayGetTransform, DisplayScrollLimit, DisplayDeviceToImage, DisplayImageToDevice,
// PrintSetProgressCallback, DisplaySetMarkPainter), ErrorStackCount, ErrorStackGet
// and ErrorStackEntries leave the stack alone. A call on a handle that was never made or has
// been deleted fails with kInvalidHandle. All calls are for the UI thread.

#include "platform/imaging/ErrorStack.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QImage;
class QPainter;

namespace imaging {

using ImageHandle = std::int32_t;

// Three bytes of a 24-bit pixel as stored (blue, green, red), or the palette index
// in byte 0 for 1, 4 and 8-bit images.
using PixelValue = std::array<std::uint8_t, 3>;

// The image's bitmap header, held by value.
struct DibHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int16_t planes = 1;
    std::int16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

// A palette entry in the order of the bytes of a 24-bit pixel.
struct PaletteEntry {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
};

struct ErrorEntry {
    QString file;          // source file of the library that raised it (at most 99 characters)
    std::int32_t line = 0;
    std::int32_t code = 0;  // a code of the error table (ErrorCodes.h)
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
};

// What FileGetInfo reports of a file; its pixels are read for the true depth and
// palette, then dropped.
struct FileInfo {
    QString format;        // short format name, e.g. "PNG", "TIFF", "BMP"
    std::int32_t compression = 0;  // always 0: compression schemes are not told apart
    DibHeader header;
};

// ---- images -------------------------------------------------------------------
// Reads the first image of a file of any format Qt reads, recognised by its content.
// Colour images become 24 bits; monochrome 1 bit; grey 8 bits with a grey palette;
// other palette images keep the depth of the file (1, 4 or 8 bits). A missing or
// unopenable file gives kFileOpenFailed, an unknown format kCannotDetectFormat, an
// empty, truncated or corrupt one kCannotReadFile / kInvalidImageFormat.
[[nodiscard]] int ImageLoadFile(const QString& path, ImageHandle& image);
// Makes a new image from pixels in memory: Format_Mono / MonoLSB give 1 bit,
// Indexed8 and the grey formats 8 bits, every other format 24 bits (alpha dropped).
// Used by tools and tests.
[[nodiscard]] int ImageCreate(const QImage& pixels, ImageHandle& image);
// A new image with the same pixels, palette and header.
[[nodiscard]] int ImageCopy(ImageHandle source, ImageHandle& copy);
[[nodiscard]] bool ImageIsValid(ImageHandle image);
// A number that changes whenever the image's pixels may have changed (a pixel
// write, a resize to another size) and is never the same for two images, so equal
// revisions of one handle mean untouched pixels. 0 for an invalid handle; a live
// image's revision is never 0.
[[nodiscard]] std::uint64_t ImageGetRevision(ImageHandle image);
[[nodiscard]] int ImageGetDimensions(ImageHandle image, std::int32_t& width, std::int32_t& height,
                                     std::int32_t& bitsPerPixel);
[[nodiscard]] int ImageGetDibHeader(ImageHandle image, DibHeader& header);
int ImageDelete(ImageHandle image);
// Scales to a new size (smoothly for 24 bits, nearest pixel for palette images, so
// the depth and palette stay); the image's own size leaves every byte alone.
int ImageResize(ImageHandle image, std::int32_t width, std::int32_t height);
// The pixels as a QImage (Format_BGR888 for 24-bit, indexed otherwise); a null
// image for an invalid handle. For drawing, printing and saving.
[[nodiscard]] QImage ImageToQImage(ImageHandle image);

// ---- for the annotation kit ---------------------------------------------------
// The kit keeps its marks beside the library's images and reports on the library's
// error stack; these calls give it what it needs of an image, so that the images'
// records stay the library's own.
//
// How each of the kit's calls on an image starts, as the library's own calls do:
// the error stack cleared, then true for a live image, or false with kInvalidHandle
// pushed (the handle as its value, naming the caller's source line).
[[nodiscard]] bool ImageBeginCall(ImageHandle image, SourceLine where = SourceLine::current());
// The bytes of the annotation tag (kAnnotationTiffTag) of the TIFF file the image
// was loaded from, handed out once: the image holds them no more afterwards. Empty
// for an image without such a tag and for an invalid handle.
[[nodiscard]] QByteArray ImageTakeAnnotationTag(ImageHandle image);
// Puts new pixels in place of the image's (marks burnt in), keeping its depth and
// display. They must have the image's size and layout: Format_BGR888 for a 24-bit
// image; for the others Format_Indexed8 with as many palette entries as the image
// has and no index past them. Anything else is kBadArgument and leaves the image
// alone. The new pixels bring their own palette and resolution.
int ImageSetPixels(ImageHandle image, QImage pixels);

// ---- palette and pixels -------------------------------------------------------
[[nodiscard]] int PaletteGetEntry(ImageHandle image, PaletteEntry& entry, int index);
[[nodiscard]] int PixelRead(ImageHandle image, int x, int y, PixelValue& pixel);
int PixelWrite(ImageHandle image, int x, int y, const PixelValue& pixel);
// Writes count pixels of row y from x rightwards, as that many PixelWrite calls would
// (checked whole first: nothing is written when any of them would fail).
int PixelWriteRow(ImageHandle image, int x, int y, const PixelValue* pixels, int count);
// Reads rows y0..y1 (inclusive) of column x into buffer, 3 bytes per pixel (blue,
// green, red; palette images give the index and two zero bytes). count receives
// the number of pixels read; a buffer smaller than the column is an error.
[[nodiscard]] int PixelReadColumn(ImageHandle image, int x, int y0, int y1, std::uint8_t* buffer,
                                  std::size_t size, std::int32_t& count);

// ---- image tools ----------------------------------------------------------------
// A rectangle of pixels, both corners inclusive.
struct PixelRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Keeps the part of the image inside rect, clipped to the image; a rectangle that
// keeps nothing (outside the image, or right left of left) is kRectOutsideImage and
// leaves the image alone.
int ImageCrop(ImageHandle image, const PixelRect& rect);
// Turns the image clockwise: 1 by 90, 2 by 180, 3 by 270 degrees; any other code is
// kRotationInvalid. The display keeps its zoom and device rectangle.
int ImageRotate(ImageHandle image, int code);
// 0 mirrors the image left to right, 1 turns it upside down; others kBadArgument.
int ImageFlip(ImageHandle image, int mode);

// Pixels along the straight line from (x0, y0) to (x1, y1), both ends included: as
// many as the larger of the x and y distances plus one. Both ends must lie inside
// the image. The buffer holds 3 bytes a pixel (blue, green, red) for 24-bit images,
// one palette index a pixel for the others.
[[nodiscard]] int PixelReadLine(ImageHandle image, int x0, int y0, int x1, int y1, std::uint8_t* buffer,
                                std::size_t size, std::int32_t& count);
// Writes count pixels of that line (checked whole first: an index outside the
// palette writes nothing).
int PixelWriteLine(ImageHandle image, int x0, int y0, int x1, int y1, const std::uint8_t* buffer,
                   std::int32_t count);
// The bytes PixelReadRect needs for rect (mode 1, the only one): the rows from top
// to bottom, each starting on a byte, at the image's depth: 3 bytes a pixel (blue,
// green, red), one for 8 bits, two pixels a byte for 4 bits and eight for 1 bit,
// the leftmost pixel in the high bits. Both corners must lie inside the image.
[[nodiscard]] int PixelRectBufferSize(ImageHandle image, const PixelRect& rect, int mode, std::size_t& size);
[[nodiscard]] int PixelReadRect(ImageHandle image, const PixelRect& rect, std::uint8_t* buffer, std::size_t size,
                                int mode);

// Channels and modes of PixelAreaStatistic.
// The TIFF tag that carries an image's annotation marks (BYTE, one annotation stream).
inline constexpr unsigned kAnnotationTiffTag = 32932;

inline constexpr int kChannelRed = 1;
inline constexpr int kChannelGreen = 2;
inline constexpr int kChannelBlue = 4;
inline constexpr int kChannelAll = 7;
inline constexpr int kChannelIntensity = 16;  // (red + green + blue) / 3 in all three bytes
inline constexpr int kStatisticDarkest = 1;
inline constexpr int kStatisticBrightest = 2;
inline constexpr int kStatisticAverage = 3;   // rounded to the nearest level
inline constexpr int kStatisticCentral = 4;   // the pixel at the rectangle's centre
// One statistic of the pixels in rect (both corners inside), per channel chosen
// (the bytes of channels not chosen are 0), as blue, green, red. Palette images
// are measured by their colours and answer, in byte 0, the index of the palette
// entry nearest to the result (the central pixel's own index for kStatisticCentral).
[[nodiscard]] int PixelAreaStatistic(ImageHandle image, const PixelRect& rect, PixelValue& result, int channel,
                                     int mode);

// ---- palettes -----------------------------------------------------------------
inline constexpr int kMaxPaletteEntries = 256;
using PaletteTable = std::array<PaletteEntry, kMaxPaletteEntries>;

// The palette file layouts.
enum class PaletteFileType : std::int32_t {
    Invalid = 0,
    RawBgr = 1,   // 3 bytes an entry: blue, green, red
    RawBgrq = 2,  // 4 bytes: blue, green, red, 0
    RawRgb = 3,   // 3 bytes: red, green, blue
    RawRgbq = 4,  // 4 bytes: red, green, blue, 0
    Text = 5,     // one line "red green blue" an entry, decimal
    DrHalo = 6,   // Dr. Halo CUT palette: 40-byte header, 16-bit triples in 512-byte blocks
};

// The palette of a 1, 4 or 8-bit image (2, 16 or 256 entries as the image has
// them); a 24-bit image has none (kBitDepthNotSupported).
[[nodiscard]] int ImageGetPalette(ImageHandle image, PaletteTable& palette, std::int32_t& count);
// Replaces the first count entries (1..256) of the image's palette; entries past the
// image's own are ignored, the image's entries past count stay.
int ImageSetPalette(ImageHandle image, const PaletteTable& palette, std::int32_t count);
// Reads a palette file of any of the layouts, recognised by its content and name:
// a Dr. Halo or text file by its content, a raw file by its ending (.rgb, .bgr,
// .rgq, .bgq) or else by its size, its byte order by the hint when the name does
// not tell (1 blue first, 0 red first). A file that is missing, unreadable,
// malformed, empty or of more than 256 entries is an error; palette and count are
// then untouched and type is Invalid.
[[nodiscard]] int PaletteLoadFile(const QString& path, PaletteTable& palette, std::int32_t& count, int hint,
                                  PaletteFileType& type);
// Writes count (1..256) entries in the layout of type, replacing the file whole or
// not at all.
int PaletteSaveFile(const QString& path, const PaletteTable& palette, std::int32_t count, PaletteFileType type);

// ---- files --------------------------------------------------------------------
[[nodiscard]] int FileGetInfo(const QString& path, FileInfo& info);
[[nodiscard]] int FileGetPageCount(const QString& path, std::int32_t& pages);
[[nodiscard]] int FileGetTileCount(const QString& path, int page, std::int32_t& across,
                                   std::int32_t& down);

// ---- error stack --------------------------------------------------------------
[[nodiscard]] int ErrorStackCount();
// Entry index (0 = first pushed); answers 1 without touching the stack for an index
// past the end.
[[nodiscard]] int ErrorStackGet(int index, ErrorEntry& entry);
// A copy of every entry, first pushed first; the stack stays as it is. A caller that
// must make further library calls before it reports a failure takes this copy first,
// since those calls clear the stack.
[[nodiscard]] std::vector<ErrorEntry> ErrorStackEntries();

// ---- display ------------------------------------------------------------------
// Each image keeps its own display: device rectangle, zoom (100 % at first), scroll
// position and four option values. Image pixel (px, py) covers the device area from
// deviceRect.topLeft + (px - scrollX, py - scrollY) * zoom / 100, one zoom/100 wide;
// drawing and mouse mapping both use that one transform. The scroll position is kept
// within the image so that some of it always stays in view.
struct DisplayOptions {
    std::int32_t a = 0, b = 0, c = 0, d = 0;  // all zero: plain display
};

// The image-to-device transform of an image's display: drawing and mouse mapping
// both use it.
struct DisplayTransform {
    double scale = 1.0;    // device pixels per image pixel
    QRect deviceRect;      // where the image is shown
    int scrollX = 0;       // image pixels scrolled off the left edge
    int scrollY = 0;       // image pixels scrolled off the top edge
    bool onScreen = false; // a window's drawing, not a printed page (what is only
                           // for the user at the screen, such as a selection, shows)
};

inline constexpr int kMinZoomPercent = 1;
inline constexpr int kMaxZoomPercent = 10000;

[[nodiscard]] int DisplaySetDeviceRect(ImageHandle image, const QRect& rect);
[[nodiscard]] int DisplayGetDeviceRect(ImageHandle image, QRect& rect);
// Sets the zoom (kMinZoomPercent..kMaxZoomPercent, else kBadArgument). A non-empty
// rect becomes the device rectangle; rect then receives the device rectangle in use.
[[nodiscard]] int DisplaySetZoom(ImageHandle image, int zoomPercent, QRect& rect);
[[nodiscard]] int DisplayGetZoom(ImageHandle image, int& zoomPercent);
// After the view changed size: a non-empty rect becomes the device rectangle, the
// zoom stays and is handed back, the scroll position is kept within the image.
[[nodiscard]] int DisplayResize(ImageHandle image, QRect& rect, int& zoomPercent);
// orientation 0 horizontal, 1 vertical; the position is (high << 16) | low, in image
// pixels, kept within the image.
[[nodiscard]] int DisplayScroll(ImageHandle image, int orientation, int high, int low);
// The options are kept for the caller; every value draws the same plain display.
[[nodiscard]] int DisplayGetOptions(ImageHandle image, DisplayOptions& options);
[[nodiscard]] int DisplaySetOptions(ImageHandle image, const DisplayOptions& options);
// Mode 1 shrinks rect to the image's aspect ratio, centred in it (for a printed
// page); other modes and empty rectangles are refused.
[[nodiscard]] int DisplayFitRect(ImageHandle image, QRect& rect, int mode);
// Draws the part of the image that its display shows into the device rectangle of
// painter (nearest pixel at 100 % and above, smooth below), then the marks through
// the mark painter, clipped to the device rectangle.
[[nodiscard]] int DisplayDrawImage(ImageHandle image, QPainter& painter);
// The default transform (scale 1, empty rectangle) for an invalid handle.
[[nodiscard]] DisplayTransform DisplayGetTransform(ImageHandle image);
// The furthest scroll positions for a drawing area of deviceSize at the image's zoom:
// there its last device column and row show the image's last column and row. 0 in a
// direction where the whole image fits; (0, 0) for an invalid handle. DisplayScroll
// keeps the position within these limits for the device rectangle in use.
[[nodiscard]] QPoint DisplayScrollLimit(ImageHandle image, QSize deviceSize);
// Maps a device point to the image pixel whose area holds the device pixel's centre;
// false when that lies outside the image or the point outside the device rectangle
// (pixel is set all the same).
[[nodiscard]] bool DisplayDeviceToImage(ImageHandle image, QPoint device, QPoint& pixel);
// The device pixel under the centre of an image pixel.
[[nodiscard]] QPoint DisplayImageToDevice(ImageHandle image, QPoint pixel);

// Draws what lies over an image's pixels (the annotation marks), in device
// coordinates through the transform given. Registered once by the annotation layer;
// DisplayDrawImage and PrintImageToDevice call it after the pixels.
using MarkPainter = std::function<void(ImageHandle image, QPainter& painter, const DisplayTransform& transform)>;
// An empty function removes it.
void DisplaySetMarkPainter(MarkPainter markPainter);

enum class MouseEvent { LeftDown, LeftUp, Move, RightDown, RightUp };
// The library's zoom tool (Zoom mode of the view): LeftDown zooms in by 25 %, and
// with Shift held out by 25 % (not below 25 %), keeping the image pixel under the
// pointer where it is as far as the scroll range allows. Other events, the right
// button's among them, do nothing. The caller redraws afterwards and reads the new
// zoom with DisplayGetZoom.
[[nodiscard]] int DisplayMouseInput(ImageHandle image, MouseEvent event, QPoint device,
                                    Qt::KeyboardModifiers modifiers);

// ---- printing -----------------------------------------------------------------
// Called after each band with the percentage done (the last call gives 100) and the
// number of calls the whole job makes; answering false stops the job.
using PrintProgressCallback = std::function<bool(int percent, int total)>;
// An empty function removes the callback.
void PrintSetProgressCallback(PrintProgressCallback callback);
// Draws the whole image, stretched into its display rectangle (DisplaySetDeviceRect),
// on an active painter of any device (a QPrinter, a PDF writer, an image), in
// kPrintBands horizontal bands (fewer for images of fewer rows), then its marks
// through the mark painter. A stop from the callback ends the job with
// kInterruptedByUser; an inactive painter or an empty rectangle is kBadArgument.
inline constexpr int kPrintBands = 16;
[[nodiscard]] int PrintImageToDevice(ImageHandle image, QPainter& painter);

}  // namespace imaging

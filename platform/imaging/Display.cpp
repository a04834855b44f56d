// Showing an image: its display state, the one image-to-device transform, drawing
// into a QPainter and the zoom tool.

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "platform/imaging/LibraryState.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace imaging {

namespace {

// The zoom tool moves 25 percentage points per click. Zooming out stops at 25 %, and a zoom
// already below that stays where it is (see DisplayMouseInput).
constexpr int kZoomToolStep = 25;
constexpr int kZoomToolMinimum = 25;

double scaleOf(const DisplayState& display)
{
    return display.zoomPercent / 100.0;
}

// This transform is handed to the mark painter. It carries the same scale, device rectangle and
// scroll offsets as the image, so marks line up with it, and it is flagged as on screen.
DisplayTransform transformOf(const DisplayState& display)
{
    DisplayTransform transform;
    transform.scale = scaleOf(display);
    transform.deviceRect = display.deviceRect;
    transform.scrollX = display.scrollX;
    transform.scrollY = display.scrollY;
    transform.onScreen = true;
    return transform;
}

// The image coordinate (in pixels, not rounded) at the centre of a device pixel.
double imageCoordinate(int device, int deviceOrigin, int scroll, double scale)
{
    return (device + 0.5 - deviceOrigin) / scale + scroll;
}

// Integer division that rounds toward minus infinity, where C++ truncates toward zero:
// floorDiv(-3, 2) gives -2, not -1. This matters for device offsets left of the origin, which are
// negative.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The image pixel whose area holds the centre of a device pixel, in exact integers
// so that drawing and mouse mapping can never disagree at a pixel edge.
int imagePixelAt(int device, int deviceOrigin, int scroll, int zoomPercent)
{
    // Works in half-pixels: the device pixel centre (offset + 0.5) is doubled to stay an integer,
    // so the result is floor((offset + 0.5) * 100 / zoom). At 200 %, offset 3 gives 7 * 100 / 400
    // = 1.75, so image pixel 1 past the scroll position. The 64-bit products keep large offsets
    // from overflowing.
    const std::int64_t twice = 2 * (static_cast<std::int64_t>(device) - deviceOrigin) + 1;
    return static_cast<int>(floorDiv(twice * 100, 2 * static_cast<std::int64_t>(zoomPercent)) + scroll);
}

// The furthest scroll position along one side: there the last device pixel shows
// the image's last pixel, so every pixel can be brought into view and no blank
// strip follows the image. 0 when the whole length fits.
int scrollLimit(int imageLength, int deviceLength, int zoomPercent)
{
    if (imageLength <= 0) {
        return 0;
    }
    // This is the image pixel under the last device pixel at scroll 0. At 100 %, an image 1000
    // wide on 400 device pixels shows pixel 399 there, giving a limit of 1000 - 1 - 399 = 600; at
    // scroll 600 the last device pixel shows pixel 999. An image 300 wide gives a negative value,
    // which is clamped to 0.
    const int lastShown = imagePixelAt(deviceLength - 1, 0, 0, zoomPercent);
    return std::clamp(imageLength - 1 - lastShown, 0, imageLength - 1);
}

void clampScrollPosition(const ImageRecord& record, DisplayState& display)
{
    // This runs after every change to the device rectangle, the zoom or the scroll position, since
    // each of them moves the limits.
    display.scrollX = std::clamp(display.scrollX, 0,
                                 scrollLimit(record.width(), display.deviceRect.width(), display.zoomPercent));
    display.scrollY = std::clamp(display.scrollY, 0,
                                 scrollLimit(record.height(), display.deviceRect.height(), display.zoomPercent));
}

// The device pixel under the centre of an image pixel.
int devicePixelAt(int pixel, int deviceOrigin, int scroll, int zoomPercent)
{
    // The inverse of imagePixelAt, in half-pixels: origin + floor((pixel - scroll + 0.5) * zoom /
    // 100). At 300 %, pixel 2 with scroll 0 gives 5 * 300 / 200 = 7.5, so device pixel 7, the
    // middle of pixels 6 to 8.
    const std::int64_t twice = 2 * (static_cast<std::int64_t>(pixel) - scroll) + 1;
    return static_cast<int>(deviceOrigin + floorDiv(twice * zoomPercent, 200));
}

// The image index shown by each device pixel of a span from `first` on, for an
// image shown from deviceOrigin; it ends where the image ends.
std::vector<int> sourceIndices(int first, int length, int deviceOrigin, int scroll, int zoomPercent, int imageLength)
{
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(std::max(0, length)));
    // The loop stops at the first index outside the image. Indices never fall as d rises, so the
    // result is empty or starts with the pixel under `first`, which keeps the view aligned with
    // the area's top-left.
    for (int d = first; d < first + length; ++d) {
        const int index = imagePixelAt(d, deviceOrigin, scroll, zoomPercent);
        if (index < 0 || index >= imageLength) {
            break;
        }
        indices.push_back(index);
    }
    return indices;
}

// The view of the image at 100 % or more over `area` (a part of the device
// rectangle), pixel by pixel with the same mapping as DisplayDeviceToImage.
QImage nearestView(const QImage& pixels, const DisplayState& display, const QRect& area)
{
    const QRect& rect = display.deviceRect;
    const std::vector<int> columns = sourceIndices(area.left(), area.width(), rect.left(), display.scrollX,
                                                   display.zoomPercent, pixels.width());
    const std::vector<int> rows = sourceIndices(area.top(), area.height(), rect.top(), display.scrollY,
                                                display.zoomPercent, pixels.height());
    if (columns.empty() || rows.empty()) {
        return {};
    }
    // The view is only as large as the part of the area the image covers, which is smaller than
    // the area when the image ends inside it.
    QImage view(static_cast<int>(columns.size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    if (view.isNull()) {
        return {};
    }
    // Only two pixel layouts are read. BGR888 takes three bytes per pixel, reordered into RGB. Any
    // other format is read as one byte per pixel indexing the colour table, and indices beyond the
    // table come out black.
    const bool bgr = pixels.format() == QImage::Format_BGR888;
    const QList<QRgb> palette = bgr ? QList<QRgb>() : pixels.colorTable();
    const auto colourOf = [&palette](std::uint8_t index) {
        return index < palette.size() ? palette[index] : qRgb(0, 0, 0);
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::uint8_t* in = pixels.constScanLine(rows[r]);
        auto* out = reinterpret_cast<QRgb*>(view.scanLine(static_cast<int>(r)));
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (bgr) {
                const std::uint8_t* p = in + 3 * columns[c];
                out[c] = qRgb(p[2], p[1], p[0]);
            } else {
                out[c] = colourOf(in[columns[c]]);
            }
        }
    }
    return view;
}

ImageRecord* findOrFail(ImageHandle image)
{
    return libraryState().beginCall(image);
}

bool validZoom(int zoomPercent)
{
    return zoomPercent >= kMinZoomPercent && zoomPercent <= kMaxZoomPercent;
}

// Zooms so that the image point under device point `anchor` stays under it.
void zoomAround(ImageRecord& record, int zoomPercent, QPoint anchor)
{
    DisplayState& display = record.display;
    const QPoint origin = display.deviceRect.topLeft();
    const double oldScale = scaleOf(display);
    const double u = imageCoordinate(anchor.x(), origin.x(), display.scrollX, oldScale);
    const double v = imageCoordinate(anchor.y(), origin.y(), display.scrollY, oldScale);
    display.zoomPercent = zoomPercent;
    const double newScale = scaleOf(display);
    // These are the scroll positions that put image coordinates u and v back under the anchor at
    // the new scale. From 100 % to 125 %, with the anchor 99 pixels from the origin and scroll 0:
    // u is 99.5 and the new scroll is round(99.5 - 99.5 / 1.25) = 20. The clamp that follows can
    // shift the point when a limit is reached.
    display.scrollX = static_cast<int>(std::lround(u - (anchor.x() + 0.5 - origin.x()) / newScale));
    display.scrollY = static_cast<int>(std::lround(v - (anchor.y() + 0.5 - origin.y()) / newScale));
    clampScrollPosition(record, display);
}

}  // namespace

void DisplaySetMarkPainter(MarkPainter markPainter)
{
    // The painter is kept in the library state and called by DisplayDrawImage after each image
    // draw.
    libraryState().setMarkPainter(std::move(markPainter));
}

int DisplaySetDeviceRect(ImageHandle image, const QRect& rect)
{
    ImageRecord* record = findOrFail(image);
    if (record == nullptr) {
        // For a handle that yields no record, this call and the others like it return the
        // library's error count rather than 0.
        return libraryState().errors.count();
    }
    record->display.deviceRect = rect;
    clampScrollPosition(*record, record->display);
    return 0;
}

int DisplayGetDeviceRect(ImageHandle image, QRect& rect)
{
    const ImageRecord* record = findOrFail(image);
    if (record == nullptr) {
        return libraryState().errors.count();
    }
    rect = record->display.deviceRect;
    return 0;
}

int DisplaySetZoom(ImageHandle image, int zoomPercent, QRect& rect)
{
    ImageRecord* record = findOrFail(image);
    if (record == nullptr) {
        return libraryState().errors.count();
    }
    if (!validZoom(zoomPercent)) {
        return libraryState().errors.push(error::kBadArgument, zoomPercent);
    }
    DisplayState& display = record->display;
    // An empty rectangle keeps the current device rectangle; either way `rect` returns the one now
    // in use.
    if (!rect.isEmpty()) {
        display.deviceRect = rect;
    }
    display.zoomPercent = zoomPercent;
    clampScrollPosition(*record, display);
    rect = display.deviceRect;
    return 0;
}

int DisplayGetZoom(ImageHandle image, int& zoomPercent)
{
    const ImageRecord* record = findOrFail(image);
    if (record == nullptr) {
        return libraryState().errors.count();
    }
    zoomPercent = record->display.zoomPercent;
    return 0;
}

int DisplayResize(ImageHandle image, QRect& rect, int& zoomPercent)
{
    ImageRecord* record = findOrFail(image);
    if (record == nullptr) {
        return libraryState().errors.count();
    }
    DisplayState& display = record->display;
    if (!rect.isEmpty()) {
        display.deviceRect = rect;
    }
    // The position is clamped again because a new device size changes the scroll limits.
    clampScrollPosition(*record, display);
    rect = display.deviceRect;
    zoomPercent = display.zoomPercent;
    return 0;
}

int DisplayScroll(ImageHandle image, int orientation, int high, int low)
{
    ImageRecord* record = findOrFail(image);
    if (record == nullptr) {
        return libraryState().errors.count();
    }
    if (orientation != 0 && orientation != 1) {
        return libraryState().errors.push(error::kBadArgument, orientation);
    }
    // The position arrives as two 16-bit halves: high 1 and low 16 give 65552. Read as a signed
    // 32-bit value, a high half of 0xffff is negative and is then clamped to 0. Orientation 0 sets
    // the horizontal position, 1 the vertical.
    const auto position = static_cast<std::int32_t>((static_cast<std::uint32_t>(high & 0xffff) << 16) |
                                                    static_cast<std::uint32_t>(low & 0xffff));
    DisplayState& display = record->display;
    (orientation == 0 ? display.scrollX : display.scrollY) = position;
    clampScrollPosition(*record, display);
    return 0;
}

int DisplayGetOptions(ImageHandle image, DisplayOptions& options)
{
    const ImageRecord* record = findOrFail(image);
    if (record == nullptr) {
        return libraryState().errors.count();
    }
    options = record->display.options;
    return 0;
}

int DisplaySetOptions(ImageHandle image, const DisplayOptions& options)
{
    ImageRecord* record = findOrFail(image);
    if (record == nullptr) {
        return libraryState().errors.count();
    }
    record->display.options = options;
    return 0;
}

int DisplayFitRect(ImageHandle image, QRect& rect, int mode)
{
    const ImageRecord* record = findOrFail(image);
    if (record == nullptr) {
        return libraryState().errors.count();
    }
    if (mode != 1 || rect.isEmpty()) {
        return libraryState().errors.push(error::kBadArgument, mode, rect.width());
    }
    const std::int64_t imageWidth = record->width();
    const std::int64_t imageHeight = record->height();
    std::int64_t width = rect.width();
    std::int64_t height = rect.height();
    // Keep the full length of the side that limits the image, shrink the other.
    if (imageWidth * height > imageHeight * width) {
        // The aspect ratios are compared by cross-multiplying in 64 bits. For an image of 200 x
        // 100 in a 400 x 400 rectangle, 80000 > 40000, so height = (400 * 100 + 100) / 200 = 200,
        // rounded to the nearest value and at least 1. The 400 x 200 result is centred 100 pixels
        // down.
        height = std::max<std::int64_t>(1, (width * imageHeight + imageWidth / 2) / imageWidth);
    } else {
        width = std::max<std::int64_t>(1, (height * imageWidth + imageHeight / 2) / imageHeight);
    }
    const int left = rect.left() + static_cast<int>((rect.width() - width) / 2);
    const int top = rect.top() + static_cast<int>((rect.height() - height) / 2);
    rect = QRect(left, top, static_cast<int>(width), static_cast<int>(height));
    return 0;
}

int DisplayDrawImage(ImageHandle image, QPainter& painter)
{
    const ImageRecord* record = findOrFail(image);
    if (record == nullptr) {
        return libraryState().errors.count();
    }
    // The painter must be active. Every state change below sits between save and restore, so the
    // caller gets its clip and hints back unchanged.
    if (!painter.isActive()) {
        return libraryState().errors.push(error::kBadArgument);
    }
    const DisplayState& display = record->display;
    const QImage& pixels = record->pixels();
    const QRect& rect = display.deviceRect;
    if (rect.isEmpty()) {
        return 0;
    }
    painter.save();
    // Intersecting keeps any clip the caller set, so a partial repaint touches only its own
    // region.
    painter.setClipRect(rect, Qt::IntersectClip);
    if (display.zoomPercent >= 100) {
        // Only what the painter may change (a partial repaint) is made.
        QRect area = rect;
        if (painter.hasClipping()) {
            area &= painter.clipBoundingRect().toAlignedRect();
        }
        if (!area.isEmpty()) {
            const QImage view = nearestView(pixels, display, area);
            if (!view.isNull()) {
                // The view is drawn at the area's top-left; where it is smaller than the area, the
                // rest is left as it was.
                painter.drawImage(area.topLeft(), view);
            }
        }
    } else {
        // Below 100 % several pixels share a device pixel: let them blend.
        const double scale = scaleOf(display);
        const int x0 = display.scrollX;
        const int y0 = display.scrollY;
        // One column and one row beyond the visible span are taken so the blended edge has source
        // pixels, capped at the image size. At 50 % with 300 device pixels, that is 601 columns
        // from scrollX and a target 300.5 wide, which the clip trims.
        const int x1 = std::min(pixels.width(), x0 + static_cast<int>(std::ceil(rect.width() / scale)) + 1);
        const int y1 = std::min(pixels.height(), y0 + static_cast<int>(std::ceil(rect.height() / scale)) + 1);
        if (x1 > x0 && y1 > y0) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            const QRectF target(rect.left(), rect.top(), (x1 - x0) * scale, (y1 - y0) * scale);
            painter.drawImage(target, pixels, QRectF(x0, y0, x1 - x0, y1 - y0));
        }
    }
    // Marks are drawn over the image and inside the clip, with their own save and restore so the
    // mark painter's state changes stay with it.
    if (const MarkPainter* marks = libraryState().markPainter()) {
        painter.save();
        (*marks)(image, painter, transformOf(display));
        painter.restore();
    }
    painter.restore();
    return 0;
}

QPoint DisplayScrollLimit(ImageHandle image, QSize deviceSize)
{
    // The limit uses the given device size rather than the stored rectangle, at the current zoom;
    // an unknown handle gives (0, 0).
    const ImageRecord* record = libraryState().images.find(image);
    if (record == nullptr) {
        return {};
    }
    const int zoom = record->display.zoomPercent;
    return {scrollLimit(record->width(), deviceSize.width(), zoom),
            scrollLimit(record->height(), deviceSize.height(), zoom)};
}

DisplayTransform DisplayGetTransform(ImageHandle image)
{
    const ImageRecord* record = libraryState().images.find(image);
    return record != nullptr ? transformOf(record->display) : DisplayTransform{};
}

bool DisplayDeviceToImage(ImageHandle image, QPoint device, QPoint& pixel)
{
    const ImageRecord* record = libraryState().images.find(image);
    if (record == nullptr) {
        return false;
    }
    const DisplayState& display = record->display;
    const QPoint origin = display.deviceRect.topLeft();
    // `pixel` is written even when the result is false. The result is true only when the device
    // point lies in the device rectangle and the mapped pixel lies in the image; the mapping is
    // the same one drawing uses.
    pixel = QPoint(imagePixelAt(device.x(), origin.x(), display.scrollX, display.zoomPercent),
                   imagePixelAt(device.y(), origin.y(), display.scrollY, display.zoomPercent));
    return display.deviceRect.contains(device) && record->contains(pixel.x(), pixel.y());
}

QPoint DisplayImageToDevice(ImageHandle image, QPoint pixel)
{
    const ImageRecord* record = libraryState().images.find(image);
    if (record == nullptr) {
        return {};
    }
    const DisplayState& display = record->display;
    const QPoint origin = display.deviceRect.topLeft();
    // The result is the device pixel under the image pixel's centre; an unknown handle gives (0,
    // 0).
    return {devicePixelAt(pixel.x(), origin.x(), display.scrollX, display.zoomPercent),
            devicePixelAt(pixel.y(), origin.y(), display.scrollY, display.zoomPercent)};
}

int DisplayMouseInput(ImageHandle image, MouseEvent event, QPoint device, Qt::KeyboardModifiers modifiers)
{
    ImageRecord* record = findOrFail(image);
    if (record == nullptr) {
        return libraryState().errors.count();
    }
    // The right button stays the caller's (it picks nuclei in zoom mode too), so the
    // tool zooms out on Shift with the left press.
    if (event != MouseEvent::LeftDown) {
        // Any other event is ignored and reported as success.
        return 0;
    }
    const int zoom = record->display.zoomPercent;
    if (modifiers & Qt::ShiftModifier) {
        // With Shift held, 60 % becomes max(25, 35) = 35, 40 % becomes max(25, 15) = 25, and 20 %
        // stays at max(20, -5) = 20. Zooming in is capped at kMaxZoomPercent.
        zoomAround(*record, std::max(std::min(zoom, kZoomToolMinimum), zoom - kZoomToolStep), device);
    } else {
        zoomAround(*record, std::min(kMaxZoomPercent, zoom + kZoomToolStep), device);
    }
    return 0;
}

}  // namespace imaging

// Printing: the whole image stretched into its display rectangle, band by band, with
// the caller's progress callback between bands so a job can be stopped.

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "platform/imaging/LibraryState.h"

#include <QPainter>

#include <algorithm>

namespace imaging {

void PrintSetProgressCallback(PrintProgressCallback callback)
{
    libraryState().setPrintProgress(std::move(callback));
}

int PrintImageToDevice(ImageHandle image, QPainter& painter)
{
    LibraryState& library = libraryState();
    ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    const QRect rect = record->display.deviceRect;
    if (!painter.isActive() || rect.isEmpty()) {
        return stack.push(error::kBadArgument, rect.width(), rect.height());
    }
    // Held for the whole job: the callback may replace itself while it runs.
    const PrintProgressCallback callback = library.printProgress();
    // A copy of its own: the callback may delete the image while the job runs.
    const QImage pixels = record->sharedPixels();
    const int width = pixels.width();
    const int height = pixels.height();
    const double scaleX = static_cast<double>(rect.width()) / width;
    const double scaleY = static_cast<double>(rect.height()) / height;
    const int bands = std::min(kPrintBands, height);

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scaleX < 1.0 || scaleY < 1.0);
    for (int band = 0; band < bands; ++band) {
        const int y0 = height * band / bands;
        const int y1 = height * (band + 1) / bands;
        const QRectF target(rect.left(), rect.top() + y0 * scaleY, rect.width(), (y1 - y0) * scaleY);
        painter.drawImage(target, pixels, QRectF(0, y0, width, y1 - y0));
        if (band == bands - 1) {
            if (const MarkPainter* marks = library.markPainter()) {
                DisplayTransform transform;
                transform.scale = scaleX;
                transform.deviceRect = rect;
                painter.save();
                (*marks)(image, painter, transform);
                painter.restore();
            }
        }
        if (callback && !callback((band + 1) * 100 / bands, bands)) {
            painter.restore();
            return stack.push(error::kInterruptedByUser, band + 1, bands);
        }
    }
    painter.restore();
    return 0;
}

}  // namespace imaging

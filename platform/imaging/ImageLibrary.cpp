// Images: creating, copying, querying, resizing and deleting them, and their palette.

#include "platform/imaging/ImageLibrary.h"

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/LibraryPixels.h"
#include "platform/imaging/LibraryState.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace imaging {

namespace {

// Hands the record to the handle table. A handle of 0 means the table took nothing: that becomes
// kTooManyHandles, the record is dropped and image keeps its old value.
int addImage(std::unique_ptr<ImageRecord> record, ImageHandle& image)
{
    const ImageHandle handle = libraryState().images.add(std::move(record));
    if (handle == 0) {
        return libraryState().errors.push(error::kTooManyHandles);
    }
    image = handle;
    return 0;
}

}  // namespace

int ImageCreate(const QImage& pixels, ImageHandle& image)
{
    ErrorStack& stack = libraryState().errors;
    // Cleared before anything else, so that the returned count and the stack hold only this call's
    // entries.
    stack.clear();
    if (pixels.isNull()) {
        return stack.push(error::kBadArgument);
    }
    LibraryPixels converted = toLibraryPixels(pixels);
    // A null result of the conversion counts as an allocation failure and reports the source's
    // width and height as its values.
    if (converted.pixels.isNull()) {
        return stack.push(error::kOutOfMemory, pixels.width(), pixels.height());
    }
    return addImage(std::make_unique<ImageRecord>(std::move(converted.pixels), converted.bitsPerPixel), image);
}

int ImageCopy(ImageHandle source, ImageHandle& copy)
{
    LibraryState& library = libraryState();
    // beginCall clears the stack and pushes kInvalidHandle for a dead handle, so count() here is
    // the number of entries it pushed.
    const ImageRecord* original = library.beginCall(source);
    if (original == nullptr) {
        return library.errors.count();
    }
    // QImage::copy() gives a deep copy, so pixel writes to the copy never reach the original.
    return addImage(std::make_unique<ImageRecord>(original->pixels().copy(), original->bitsPerPixel()), copy);
}

bool ImageIsValid(ImageHandle image)
{
    // Goes to the table directly rather than through beginCall, so the error stack is left as it
    // is.
    return libraryState().images.find(image) != nullptr;
}

std::uint64_t ImageGetRevision(ImageHandle image)
{
    ImageRecord* record = libraryState().images.find(image);
    return record != nullptr ? record->revision() : 0;
}

int ImageGetDimensions(ImageHandle image, std::int32_t& width, std::int32_t& height,
                       std::int32_t& bitsPerPixel)
{
    LibraryState& library = libraryState();
    const ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    width = record->width();
    height = record->height();
    bitsPerPixel = record->bitsPerPixel();
    return 0;
}

int ImageGetDibHeader(ImageHandle image, DibHeader& header)
{
    LibraryState& library = libraryState();
    const ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    const QImage& pixels = record->pixels();
    const int bits = record->bitsPerPixel();
    // Resets every field first, so any field not set below keeps its default from the struct.
    header = DibHeader{};
    header.width = pixels.width();
    header.height = pixels.height();
    header.planes = 1;
    header.bitCount = static_cast<std::int16_t>(bits);
    header.compression = 0;
    // The bytes in one row, as bitmapStride gives them for this width and depth, times the number
    // of rows.
    header.sizeImage = bitmapStride(pixels.width(), bits) * static_cast<std::uint32_t>(pixels.height());
    header.xPelsPerMeter = pixels.dotsPerMeterX();
    header.yPelsPerMeter = pixels.dotsPerMeterY();
    // A 24-bit image has no palette, so it reports 0. A palette image reports its entry count, for
    // example 16 for a 16-entry 4-bit image.
    header.clrUsed = bits == 24 ? 0U : static_cast<std::uint32_t>(pixels.colorCount());
    header.clrImportant = 0;
    return 0;
}

int ImageDelete(ImageHandle image)
{
    LibraryState& library = libraryState();
    ErrorStack& stack = library.errors;
    stack.clear();
    // This call does not use beginCall, so it clears the stack itself and pushes the rejected
    // handle as the value.
    if (!library.images.remove(image)) {
        return stack.push(error::kInvalidHandle, image);
    }
    return 0;
}

int ImageResize(ImageHandle image, std::int32_t width, std::int32_t height)
{
    LibraryState& library = libraryState();
    ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    // Checked after the handle, so a dead handle reports only kInvalidHandle.
    if (width <= 0 || height <= 0) {
        return stack.push(error::kBadArgument, width, height);
    }
    const QImage& pixels = record->pixels();
    // Returning here skips setPixels, so the image's revision stays the same.
    if (width == pixels.width() && height == pixels.height()) {
        return 0;  // the same size leaves every byte as it is
    }
    QImage scaled;
    if (record->bitsPerPixel() == 24) {
        // Smooth scaling may change the format; converting back to BGR888 keeps the record's
        // 24-bit layout.
        scaled = pixels.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_BGR888);
    } else {
        // Blending palette indices would make colours that are not in the palette.
        scaled = pixels.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // Puts the source palette on the scaled indices, so every index still means the same
        // colour.
        scaled.setColorTable(pixels.colorTable());
    }
    // A null result leaves the record untouched.
    if (scaled.isNull()) {
        return stack.push(error::kOutOfMemory, width, height);
    }
    // Carries the resolution over, so the header's pixels-per-metre values stay the same after the
    // resize.
    scaled.setDotsPerMeterX(pixels.dotsPerMeterX());
    scaled.setDotsPerMeterY(pixels.dotsPerMeterY());
    record->setPixels(std::move(scaled));
    DisplayState& display = record->display;
    // Keeps the scroll position inside the smaller image. For example, scrollX 500 at a new width
    // of 300 becomes 299. Width and height are at least 1 here, so the result is never negative.
    display.scrollX = std::min(display.scrollX, width - 1);
    display.scrollY = std::min(display.scrollY, height - 1);
    return 0;
}

QImage ImageToQImage(ImageHandle image)
{
    ImageRecord* record = libraryState().images.find(image);
    return record != nullptr ? record->sharedPixels() : QImage();
}

bool ImageBeginCall(ImageHandle image, SourceLine where)
{
    return libraryState().beginCall(image, where) != nullptr;
}

QByteArray ImageTakeAnnotationTag(ImageHandle image)
{
    ImageRecord* record = libraryState().images.find(image);
    // Swaps in an empty array, so the tag is handed out once and later calls get an empty one.
    return record != nullptr ? std::exchange(record->annotationTag, QByteArray()) : QByteArray();
}

int ImageSetPixels(ImageHandle image, QImage pixels)
{
    LibraryState& library = libraryState();
    ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    const bool colour = record->bitsPerPixel() == 24;
    bool fits = pixels.width() == record->width() && pixels.height() == record->height() &&
                pixels.format() == (colour ? QImage::Format_BGR888 : QImage::Format_Indexed8) &&
                (colour || pixels.colorCount() == record->colorCount());
    // Every later read looks an index up in the palette.
    for (int y = 0; fits && !colour && pixels.colorCount() < 256 && y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        fits = std::all_of(row, row + pixels.width(), [&](uchar index) { return index < pixels.colorCount(); });
    }
    if (!fits) {
        // Nothing has been stored yet, so the image keeps its old pixels.
        return library.errors.push(error::kBadArgument, pixels.width(), pixels.height());
    }
    record->setPixels(std::move(pixels));
    return 0;
}

int PaletteGetEntry(ImageHandle image, PaletteEntry& entry, int index)
{
    LibraryState& library = libraryState();
    const ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    // For example, with 16 entries an index of 16 is refused, and the index and count (16, 16) are
    // pushed as the values.
    if (index < 0 || index >= record->colorCount()) {
        return stack.push(error::kBadArgument, index, record->colorCount());
    }
    // Takes the channels from the QRgb value and stores them in the blue-green-red byte order of a
    // 24-bit pixel.
    const QRgb colour = record->pixels().color(index);
    entry.blue = static_cast<std::uint8_t>(qBlue(colour));
    entry.green = static_cast<std::uint8_t>(qGreen(colour));
    entry.red = static_cast<std::uint8_t>(qRed(colour));
    return 0;
}

}  // namespace imaging

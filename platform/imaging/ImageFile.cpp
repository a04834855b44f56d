// Reading image files. The format is decided by the file's content, never by its
// name, so a text file called ".tif" is refused as an unknown format.
//
// Bit depth: colour images are 24 bits whatever the file stored (alpha dropped,
// 16-bit channels reduced to 8). Monochrome is 1 bit; grey becomes 8 bits with a
// grey palette. For other palette images the depth is the file's own: BMP and PNG
// state it in their header (2 bits counts as 4); for the formats that do not (GIF,
// TIFF, TGA, ICO, XPM...) it is the smallest of 1, 4 and 8 bits that holds the
// file's palette. Qt hands GIFs over in 32 bits; when every pixel has a colour of
// the file's global colour table, the indices are recovered from that table.
//
// A file that ends early is refused as corrupt data, whatever its format: most of
// Qt's readers fail on it themselves; for those that keep what they got and report
// success, the file is read through a device that notes when the decoder asked for
// bytes past its end (see readsThroughTheWatch).

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "platform/imaging/LibraryPixels.h"
#include "platform/imaging/LibraryState.h"
#include "platform/system/LittleEndian.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

namespace imaging {

namespace {

namespace le = zelvora::le;

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// How many bits a palette pixel has in the file, from the headers that say it; 0 when unknown.
int headerPaletteBits(const QByteArray& head)
{
    const auto byte = [&head](int i) { return static_cast<unsigned char>(head.at(i)); };
    if (head.size() >= 30 && head.startsWith("BM")) {
        return le::getUint16(reinterpret_cast<const std::uint8_t*>(head.constData()) + 28);  // biBitCount
    }
    if (head.size() >= 26 && head.startsWith(QByteArray(kPngSignature, 8)) && byte(25) == 3) {
        return byte(24);  // IHDR bit depth of an indexed-colour image
    }
    return 0;
}

int paletteBitsOf(const QImage& image, const QByteArray& head)
{
    if (image.format() != QImage::Format_Indexed8) {
        return 0;
    }
    const int stated = headerPaletteBits(head);
    if (stated > 0) {
        return stated <= 4 ? 4 : 8;
    }
    const int colours = image.colorCount();
    return colours <= 2 ? 1 : colours <= 16 ? 4 : 8;
}

// The global colour table of a GIF, or an empty list.
QList<QRgb> gifGlobalPalette(const QByteArray& head)
{
    constexpr int kScreenDescriptorEnd = 13;
    if (head.size() < kScreenDescriptorEnd || !(head.startsWith("GIF87a") || head.startsWith("GIF89a"))) {
        return {};
    }
    const auto flags = static_cast<unsigned char>(head.at(10));
    if ((flags & 0x80) == 0) {
        return {};
    }
    const int colours = 2 << (flags & 0x07);
    if (head.size() < kScreenDescriptorEnd + 3 * colours) {
        return {};
    }
    QList<QRgb> table;
    table.reserve(colours);
    for (int i = 0; i < colours; ++i) {
        const auto* rgb = reinterpret_cast<const unsigned char*>(head.constData() + kScreenDescriptorEnd + 3 * i);
        table.push_back(qRgb(rgb[0], rgb[1], rgb[2]));
    }
    return table;
}

// Maps a 32-bit image back onto a palette; a null image when a pixel is not in it
// (a transparent pixel, a local colour table).
QImage indexedFromPalette(const QImage& image, const QList<QRgb>& table)
{
    if (table.isEmpty()) {
        return {};
    }
    QHash<QRgb, int> indexOf;
    for (int i = static_cast<int>(table.size()) - 1; i >= 0; --i) {
        indexOf.insert(table[i], i);  // the first of equal entries wins
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(in[x]) != 255) {
                return {};
            }
            const auto found = indexOf.constFind(in[x]);
            if (found == indexOf.constEnd()) {
                return {};
            }
            out[x] = static_cast<uchar>(*found);
        }
    }
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    return indexed;
}

struct Decoded {
    LibraryPixels pixels;
    QByteArray format;
};

// A file as an image reader sees it, noting whether the decoder asked for bytes after
// its end. Unbuffered, so each request arrives here as the decoder made it.
class EndWatchingDevice final : public QIODevice {
public:
    explicit EndWatchingDevice(QFile& file) : file_(file), size_(file.size())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    [[nodiscard]] bool isSequential() const override { return false; }
    [[nodiscard]] qint64 size() const override { return size_; }
    [[nodiscard]] bool askedPastEnd() const { return askedPastEnd_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        if (maxSize > 0 && at >= size_) {
            askedPastEnd_ = true;
            return 0;
        }
        if (file_.pos() != at && !file_.seek(at)) {
            return -1;
        }
        return file_.read(data, maxSize);
    }
    qint64 writeData(const char* /*data*/, qint64 /*size*/) override { return -1; }

private:
    QFile& file_;
    qint64 size_;
    bool askedPastEnd_ = false;
};

// Whether an uncompressed bitmap's file holds every row its header announces: Qt
// stops at the first short row and leaves the rest black. Compressed bitmaps end
// with a code of their own and are left to the device's watch.
bool bitmapRowsFit(QFile& file)
{
    constexpr int kFileHeader = 14;
    if (!file.seek(0)) {
        return true;  // nothing more to judge than the reader saw
    }
    const QByteArray head = file.read(kFileHeader + 20);
    if (head.size() < kFileHeader + 12 || !head.startsWith("BM")) {
        return true;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(head.constData());
    const auto u16 = [bytes](int i) { return le::getUint16(bytes + i); };
    const auto u32 = [bytes](int i) { return le::getUint32(bytes + i); };
    const std::uint32_t infoSize = u32(14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t bits = 0;
    std::uint32_t compression = 0;
    // The sizes Qt reads as a full information header; any other as the old one.
    if (infoSize == 40 || infoSize == 64 || infoSize == 108 || infoSize == 124) {
        if (head.size() < kFileHeader + 20) {
            return true;
        }
        width = static_cast<std::int32_t>(u32(18));
        height = static_cast<std::int32_t>(u32(22));
        bits = u16(28);
        compression = u32(30);
    } else {
        width = static_cast<std::int16_t>(u16(18));
        height = static_cast<std::int16_t>(u16(20));
        bits = u16(24);
    }
    constexpr std::uint32_t kRgb = 0;
    constexpr std::uint32_t kBitFields = 3;
    constexpr std::uint32_t kAlphaBitFields = 4;
    if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields) {
        return true;
    }
    const std::int64_t stride = (std::abs(width) * bits + 31) / 32 * 4;
    // The rows start at the header's offset; when that is unusable or smaller, Qt
    // reads them after the headers and palette, which end no earlier than here.
    const std::uint32_t offset = u32(10);
    const std::int64_t afterHeader = kFileHeader + std::min<std::uint32_t>(infoSize, 40);
    const std::int64_t start = offset <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
                                   ? std::max<std::int64_t>(offset, afterHeader)
                                   : afterHeader;
    return start + stride * std::abs(height) <= file.size();
}

// Decoders that stop at their format's own end (a JPEG's end marker, the terminator
// of a GIF's image data, a compressed bitmap's end code) keep what they got when the
// data runs out and still report success: asking for bytes past the end of the file
// is the only sign. Readers of other formats fail on a cut file themselves (and text
// formats may read up to the end of a whole one), so they read the file directly,
// which also lets the TIFF reader map it.
bool readsThroughTheWatch(const QByteArray& format)
{
    return format == "BMP" || format == "JPEG" || format == "JPG" || format == "GIF";
}

struct Attempt {
    bool recognised = false;
    QImageReader::ImageReaderError why = QImageReader::UnknownError;
    QByteArray format;
    QImage image;
};

void prepareReader(QImageReader& reader, const QByteArray& format)
{
    reader.setAutoTransform(false);
    if (format.isEmpty()) {
        reader.setDecideFormatFromContent(true);
    } else {
        reader.setAutoDetectImageFormat(false);
    }
}

// Reads the image; on failure leaves a null image and the reader's reason.
bool readInto(QImageReader& reader, Attempt& attempt)
{
    if (reader.read(&attempt.image)) {
        return true;
    }
    attempt.image = QImage();
    attempt.why = reader.error();
    return false;
}

// One try at reading the first image, by content or with a given format.
Attempt readImage(QFile& file, const QByteArray& format)
{
    Attempt attempt;
    file.seek(0);
    QImageReader finder(&file, format);
    prepareReader(finder, format);
    if (!finder.canRead()) {
        attempt.why = finder.error();
        return attempt;
    }
    attempt.recognised = true;
    const QByteArray found = finder.format();
    attempt.format = found.toUpper();
    if (!readsThroughTheWatch(attempt.format)) {
        readInto(finder, attempt);
        return attempt;
    }
    EndWatchingDevice device(file);
    QImageReader reader(&device, found);
    prepareReader(reader, found);
    if (readInto(reader, attempt) &&
        (device.askedPastEnd() || (attempt.format == "BMP" && !bitmapRowsFit(file)))) {
        attempt.image = QImage();
        attempt.why = QImageReader::InvalidDataError;
    }
    return attempt;
}

// The reader format named by a file's ending, when Qt has one.
QByteArray formatOfSuffix(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return QImageReader::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}

// Reads the first image of a file; on failure pushes its entries and answers false.
bool decodeFile(const QString& path, Decoded& decoded)
{
    ErrorStack& stack = libraryState().errors;
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        const QFileInfo info(path);
        stack.push(error::kFileOpenFailed, info.exists() ? 1 : 0, static_cast<std::int32_t>(file.error()));
        return false;
    }
    if (file.size() == 0) {
        stack.push(error::kCannotReadFile, 0, 0);
        stack.push(error::kCannotDetectFormat);
        return false;
    }
    // enough for a bitmap or PNG header and a GIF's largest global colour table
    const QByteArray head = file.peek(1024);
    Attempt attempt = readImage(file, {});
    if (attempt.image.isNull()) {
        // Some formats (TGA) have no signature and another reader may claim them
        // first; the file's ending names the reader to ask next, which still checks
        // the content itself.
        const QByteArray byName = formatOfSuffix(path);
        if (!byName.isEmpty() && byName.toUpper() != attempt.format) {
            Attempt second = readImage(file, byName);
            if (!second.image.isNull()) {
                attempt = std::move(second);
            }
        }
    }
    if (!attempt.recognised) {
        stack.push(error::kCannotDetectFormat, static_cast<std::int32_t>(attempt.why));
        return false;
    }
    if (attempt.image.isNull()) {
        const std::int32_t code =
            attempt.why == QImageReader::DeviceError ? error::kCannotReadFile : error::kInvalidImageFormat;
        stack.push(code, static_cast<std::int32_t>(attempt.why));
        stack.push(error::kCannotReadFile);
        return false;
    }
    decoded.format = attempt.format;
    if (attempt.format == "GIF" && attempt.image.format() != QImage::Format_Indexed8) {
        QImage indexed = indexedFromPalette(attempt.image, gifGlobalPalette(head));
        if (!indexed.isNull()) {
            attempt.image = std::move(indexed);
        }
    }
    decoded.pixels = toLibraryPixels(attempt.image, paletteBitsOf(attempt.image, head));
    if (decoded.pixels.pixels.isNull()) {
        stack.push(error::kOutOfMemory, attempt.image.width(), attempt.image.height());
        return false;
    }
    return true;
}

// The annotation tag is a private tag: every TIFF reader of the process (Qt's
// image plug-in too) learns it as a known field, so none warns of it as unknown.
// libtiff's own warning and error handlers stay as they are.
TIFFExtendProc previousTagExtender = nullptr;

void addAnnotationTagField(TIFF* tiff)
{
    static const TIFFFieldInfo annotationField[] = {
        {static_cast<ttag_t>(kAnnotationTiffTag), TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_BYTE, FIELD_CUSTOM, 1, 1,
         const_cast<char*>("Annotation")}};
    // Not looked at: a merge fails only without memory, and the tag is then read as
    // an anonymous field, which tiffAnnotationTag takes all the same.
    (void)TIFFMergeFieldInfo(tiff, annotationField, 1);
    if (previousTagExtender != nullptr)
        previousTagExtender(tiff);
}

// Once, as the library is loaded, before any TIFF is read.
[[maybe_unused]] const bool annotationTagKnown = [] {
    previousTagExtender = TIFFSetTagExtender(addAnnotationTagField);
    return true;
}();

// The bytes of the annotation tag (32932) of a TIFF's first directory; empty when
// it has none. libtiff has checked the tag's count against the file.
QByteArray tiffAnnotationTag(const QString& path)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (tiff == nullptr)
        return {};
    QByteArray bytes;
    std::uint32_t count = 0;
    void* data = nullptr;
    const TIFFField* field = TIFFFindField(tiff, kAnnotationTiffTag, TIFF_ANY);
    if (field != nullptr && TIFFFieldPassCount(field) && TIFFFieldReadCount(field) == TIFF_VARIABLE2 &&
        TIFFFieldDataType(field) != TIFF_ASCII && TIFFDataWidth(TIFFFieldDataType(field)) == 1 &&
        TIFFGetField(tiff, kAnnotationTiffTag, &count, &data) == 1 && data != nullptr &&
        count <= static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        bytes = QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(count));
    }
    TIFFClose(tiff);
    return bytes;
}

// Counted with a reader of its own, as counting may move through the whole file.
int pageCount(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return std::max(1, reader.imageCount());
}

}  // namespace

int ImageLoadFile(const QString& path, ImageHandle& image)
{
    ErrorStack& stack = libraryState().errors;
    stack.clear();
    Decoded decoded;
    if (!decodeFile(path, decoded)) {
        return stack.count();
    }
    auto record = std::make_unique<ImageRecord>(std::move(decoded.pixels.pixels), decoded.pixels.bitsPerPixel);
    // A TIFF's marks belong to the image of this load, which the annotation kit
    // reads them into on its first call for it.
    if (decoded.format == "TIFF")
        record->annotationTag = tiffAnnotationTag(path);
    // The pixel-map build reads a loaded image column by column at once; the
    // column copy costs far less here than in that first build.
    (void)record->prepareColumns();  // without it columns are read down the rows
    const ImageHandle handle = libraryState().images.add(std::move(record));
    if (handle == 0) {
        return stack.push(error::kTooManyHandles);
    }
    image = handle;
    return 0;
}

int FileGetInfo(const QString& path, FileInfo& info)
{
    ErrorStack& stack = libraryState().errors;
    stack.clear();
    Decoded decoded;
    if (!decodeFile(path, decoded)) {
        return stack.count();
    }
    // The pixels are read to learn the true depth and palette, then dropped.
    const QImage& pixels = decoded.pixels.pixels;
    const int bits = decoded.pixels.bitsPerPixel;
    info = FileInfo{};
    info.format = QString::fromLatin1(decoded.format);
    info.compression = 0;
    info.header.width = pixels.width();
    info.header.height = pixels.height();
    info.header.planes = 1;
    info.header.bitCount = static_cast<std::int16_t>(bits);
    info.header.sizeImage = bitmapStride(pixels.width(), bits) * static_cast<std::uint32_t>(pixels.height());
    info.header.xPelsPerMeter = pixels.dotsPerMeterX();
    info.header.yPelsPerMeter = pixels.dotsPerMeterY();
    info.header.clrUsed = bits == 24 ? 0U : static_cast<std::uint32_t>(pixels.colorCount());
    return 0;
}

int FileGetPageCount(const QString& path, std::int32_t& pages)
{
    ErrorStack& stack = libraryState().errors;
    stack.clear();
    Decoded decoded;
    if (!decodeFile(path, decoded)) {
        return stack.count();
    }
    pages = pageCount(path);
    return 0;
}

int FileGetTileCount(const QString& path, int page, std::int32_t& across, std::int32_t& down)
{
    ErrorStack& stack = libraryState().errors;
    stack.clear();
    Decoded decoded;
    if (!decodeFile(path, decoded)) {
        return stack.count();
    }
    const int pages = pageCount(path);
    if (page < 1 || page > pages) {
        return stack.push(error::kPageDoesNotExist, page, pages);
    }
    // Every file is read whole, as one tile.
    across = 1;
    down = 1;
    return 0;
}

}  // namespace imaging

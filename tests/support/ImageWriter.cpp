/*
 * Writes test images into a temporary folder in a chosen format and depth. write converts the
 * image to the pixel format the kind needs, then either hands it to QImageWriter or, for 4-bit
 * BMP, GIF and TGA, to the encoders here. Those encoders build the header, palette and pixel bytes
 * by hand and store them through saveBytes. Each writer owns its folder and numbers unnamed files
 * with a counter, so its paths are only usable while it lives.
 */
#include "tests/support/ImageWriter.h"

#include <QFile>
#include <QImageWriter>

#include <cstring>

namespace zelvora::test {

namespace {

// Little-endian, low byte first: 300 (0x012C) becomes 0x2C, 0x01. Bits above 16 are dropped.
void put16(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

void put32(QByteArray& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.append(static_cast<char>((value >> shift) & 0xff));
    }
}

// Index i maps to grey level i, so an index byte equals its grey value.
QList<QRgb> greyRamp()
{
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i) {
        table[i] = qRgb(i, i, i);
    }
    return table;
}

QImage toIndexed(const QImage& image)
{
    if (image.format() == QImage::Format_Indexed8) {
        return image;
    }
    return image.convertToFormat(QImage::Format_Indexed8);
}

// The rows are copied one by one because both images may pad their rows. Only width bytes are
// taken, which works because the ramp makes each index its own grey level.
QImage toGreyIndexed(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QImage indexed(grey.size(), QImage::Format_Indexed8);
    indexed.setColorTable(greyRamp());
    for (int y = 0; y < grey.height(); ++y) {
        std::memcpy(indexed.scanLine(y), grey.constScanLine(y), static_cast<std::size_t>(grey.width()));
    }
    return indexed;
}

// LZW codes, least significant bit first, as GIF wants them.
class GifBitWriter {
public:
    // New bits go above the pending ones and whole bytes leave low first. At most 7 pending bits
    // plus one code fit the 32-bit buffer. code must fit in width bits, or it overlaps the next
    // code.
    void put(int code, int width)
    {
        buffer_ |= static_cast<std::uint32_t>(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            bytes.append(static_cast<char>(buffer_ & 0xff));
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }
    // The last partial byte is padded with zero bits, and resetting lets the writer start again.
    void flush()
    {
        if (bits_ > 0) {
            bytes.append(static_cast<char>(buffer_ & 0xff));
        }
        buffer_ = 0;
        bits_ = 0;
    }
    QByteArray bytes;

private:
    std::uint32_t buffer_ = 0;
    int bits_ = 0;
};

// Succeeds only when every byte was written.
bool saveBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool saveWithQt(const QImage& image, const QString& path, const char* format)
{
    QImageWriter writer(path, format);
    // Full quality for the lossy formats keeps the loaded pixels as close as possible to the
    // source.
    if (qstrcmp(format, "webp") == 0 || qstrcmp(format, "jpeg") == 0) {
        writer.setQuality(100);
    }
    return writer.write(image);
}

}  // namespace

// Only the low 4 bits of each index are kept (17 becomes 1), and palette slots beyond the image's
// colour table are black.
QByteArray encodeBmp4(const QImage& source)
{
    const QImage indexed = toIndexed(source);
    const int width = indexed.width();
    const int height = indexed.height();
    // Rows are padded to 4 bytes. Width 5 gives 20 bits and 4 bytes; width 9 gives 36 bits and 8
    // bytes.
    const auto stride = static_cast<std::uint32_t>(((width * 4 + 31) / 32) * 4);
    // A 14-byte file header, a 40-byte info header and 16 palette entries of 4 bytes each put the
    // pixels at 118.
    const std::uint32_t pixelOffset = 14 + 40 + 16 * 4;
    QByteArray out;
    out.append("BM");
    put32(out, pixelOffset + stride * static_cast<std::uint32_t>(height));
    put32(out, 0);
    put32(out, pixelOffset);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    // A positive height means the rows are stored bottom-up, which is why the loop below starts at
    // the last row.
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, 4);
    // Compression 0, uncompressed, followed by the pixel data size, the two resolution fields, 16
    // colours used, and 0 important colours.
    put32(out, 0);
    put32(out, stride * static_cast<std::uint32_t>(height));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 16);
    put32(out, 0);
    for (int i = 0; i < 16; ++i) {
        const QRgb colour = i < indexed.colorCount() ? indexed.color(i) : qRgb(0, 0, 0);
        out.append(static_cast<char>(qBlue(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour)));
        out.append('\0');
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(static_cast<int>(stride), '\0');
        const uchar* in = indexed.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int nibble = in[x] & 0x0f;
            // An even x fills the high nibble and an odd x the low one, so x = 0 and x = 1 share
            // byte 0.
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? nibble << 4 : nibble));
        }
        out.append(row);
    }
    return out;
}

QByteArray encodeGif(const QImage& source)
{
    const QImage indexed = toIndexed(source);
    int tableBits = 1;
    // tableBits becomes the smallest value of at least 1 whose table holds every colour: 2 colours
    // give 1, 16 give 4, 17 give 5.
    while ((1 << tableBits) < indexed.colorCount()) {
        ++tableBits;
    }
    QByteArray out("GIF89a");
    put16(out, indexed.width());
    put16(out, indexed.height());
    // Bit 0x80 says a global table follows, the middle bits give the colour resolution, and the
    // low bits give the table size as 2^(tableBits) entries. The two zeros after it are the
    // background index and the aspect ratio.
    out.append(static_cast<char>(0x80 | (7 << 4) | (tableBits - 1)));
    out.append('\0');
    out.append('\0');
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb colour = i < indexed.colorCount() ? indexed.color(i) : qRgb(0, 0, 0);
        out.append(static_cast<char>(qRed(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qBlue(colour)));
    }
    // The image descriptor covers the whole image from 0,0, and its zero flag byte means no local
    // table and no interlacing.
    out.append(',');
    put16(out, 0);
    put16(out, 0);
    put16(out, indexed.width());
    put16(out, indexed.height());
    out.append('\0');

    // Every pixel as a literal code of 9 bits, with a clear code often enough that
    // the decoder's table never grows to 10-bit codes.
    constexpr int kMinCodeSize = 8;
    constexpr int kClear = 1 << kMinCodeSize;
    constexpr int kEnd = kClear + 1;
    constexpr int kCodeWidth = kMinCodeSize + 1;
    // After a clear, each literal but the first adds a decoder entry starting at 258, so 250
    // literals reach 507, still below the 512 that would need 10 bits.
    constexpr int kLiteralsPerClear = 250;
    GifBitWriter codes;
    // Starting at the limit makes the very first code a clear.
    int sinceClear = kLiteralsPerClear;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* in = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            if (sinceClear == kLiteralsPerClear) {
                codes.put(kClear, kCodeWidth);
                sinceClear = 0;
            }
            // A pixel's index is its own literal code, so indices must stay below 256, which
            // Indexed8 guarantees.
            codes.put(in[x], kCodeWidth);
            ++sinceClear;
        }
    }
    codes.put(kEnd, kCodeWidth);
    codes.flush();
    // The minimum code size comes first, then the codes in sub-blocks of at most 255 bytes, each
    // preceded by its length (600 bytes become 255, 255, 90). A zero block and the ';' trailer end
    // the file.
    out.append(static_cast<char>(kMinCodeSize));
    for (qsizetype at = 0; at < codes.bytes.size(); at += 255) {
        const QByteArray block = codes.bytes.mid(at, 255);
        out.append(static_cast<char>(block.size()));
        out.append(block);
    }
    out.append('\0');
    out.append(';');
    return out;
}

QByteArray encodeTga24(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    out.append('\0');  // no image id
    out.append('\0');  // no colour map
    out.append('\2');  // uncompressed true colour
    // The 5-byte colour map specification is all zero, followed by the origin 0,0, then width and
    // height.
    out.append(QByteArray(5, '\0'));
    put16(out, 0);
    put16(out, 0);
    put16(out, image.width());
    put16(out, image.height());
    out.append(static_cast<char>(24));
    out.append(static_cast<char>(0x20));  // first row is the top one
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            // TGA stores each pixel as blue, green, red.
            out.append(static_cast<char>(qBlue(colour)));
            out.append(static_cast<char>(qGreen(colour)));
            out.append(static_cast<char>(qRed(colour)));
        }
    }
    // The footer of a TrueVision 2.0 file, without which readers may refuse it.
    put32(out, 0);
    put32(out, 0);
    out.append("TRUEVISION-XFILE.");
    out.append('\0');
    return out;
}

QString suffixOf(ImageFileKind kind)
{
    switch (kind) {
    case ImageFileKind::Bmp24:
    case ImageFileKind::Bmp8Palette:
    case ImageFileKind::Bmp8Grey:
    case ImageFileKind::Bmp4Palette:
    case ImageFileKind::Bmp1:
        return QStringLiteral("bmp");
    case ImageFileKind::Png24:
    case ImageFileKind::Png8Palette:
    case ImageFileKind::Png8Grey:
    case ImageFileKind::Png1:
    case ImageFileKind::Png48:
        return QStringLiteral("png");
    case ImageFileKind::Tiff24:
        return QStringLiteral("tif");
    case ImageFileKind::Ppm24:
        return QStringLiteral("ppm");
    case ImageFileKind::Jpeg24:
        return QStringLiteral("jpg");
    case ImageFileKind::Webp24:
        return QStringLiteral("webp");
    case ImageFileKind::Tga24:
        return QStringLiteral("tga");
    case ImageFileKind::Gif8Palette:
    case ImageFileKind::Gif8Grey:
        return QStringLiteral("gif");
    case ImageFileKind::Pbm1:
        return QStringLiteral("pbm");
    }
    // Reached only for a value outside the enumeration, and it gives an empty suffix.
    return {};
}

ImageWriter::ImageWriter() = default;

QString ImageWriter::path(const QString& fileName) const
{
    return dir_.filePath(fileName);
}

QString ImageWriter::writeBytes(const QString& fileName, const QByteArray& bytes)
{
    const QString target = path(fileName);
    return saveBytes(target, bytes) ? target : QString();
}

QString ImageWriter::write(const QImage& image, ImageFileKind kind, const QString& name)
{
    // An empty path signals failure when the folder could not be made or the image is null.
    if (!dir_.isValid() || image.isNull()) {
        return {};
    }
    // The counter only advances for unnamed files, which gives image1, image2 and so on.
    const QString base = name.isEmpty() ? QStringLiteral("image%1").arg(++counter_) : name;
    const QString target = path(base + QLatin1Char('.') + suffixOf(kind));
    // Only the 24-bit kinds use this conversion. The palette and grey kinds start from the
    // original image, so an existing colour table is kept.
    const QImage colour = image.convertToFormat(QImage::Format_RGB32);
    bool written = false;
    switch (kind) {
    case ImageFileKind::Bmp24:
        written = saveWithQt(colour, target, "bmp");
        break;
    case ImageFileKind::Png24:
        written = saveWithQt(colour, target, "png");
        break;
    case ImageFileKind::Tiff24:
        written = saveWithQt(colour, target, "tiff");
        break;
    case ImageFileKind::Ppm24:
        written = saveWithQt(colour, target, "ppm");
        break;
    case ImageFileKind::Jpeg24:
        written = saveWithQt(colour, target, "jpeg");
        break;
    case ImageFileKind::Webp24:
        written = saveWithQt(colour, target, "webp");
        break;
    case ImageFileKind::Tga24:
        written = saveBytes(target, encodeTga24(colour));
        break;
    case ImageFileKind::Png8Palette:
        written = saveWithQt(toIndexed(image), target, "png");
        break;
    case ImageFileKind::Bmp8Palette:
        written = saveWithQt(toIndexed(image), target, "bmp");
        break;
    case ImageFileKind::Gif8Palette:
        written = saveBytes(target, encodeGif(toIndexed(image)));
        break;
    case ImageFileKind::Png8Grey:
        // PNG stores grey directly, while BMP and GIF need an indexed image whose ramp gives each
        // index its own grey.
        written = saveWithQt(image.convertToFormat(QImage::Format_Grayscale8), target, "png");
        break;
    case ImageFileKind::Bmp8Grey:
        written = saveWithQt(toGreyIndexed(image), target, "bmp");
        break;
    case ImageFileKind::Gif8Grey:
        written = saveBytes(target, encodeGif(toGreyIndexed(image)));
        break;
    case ImageFileKind::Bmp4Palette:
        // encodeBmp4 makes its own indexed image from the original.
        written = saveBytes(target, encodeBmp4(image));
        break;
    case ImageFileKind::Pbm1:
        written = saveWithQt(image.convertToFormat(QImage::Format_Mono), target, "pbm");
        break;
    case ImageFileKind::Png1:
        written = saveWithQt(image.convertToFormat(QImage::Format_Mono), target, "png");
        break;
    case ImageFileKind::Bmp1:
        written = saveWithQt(image.convertToFormat(QImage::Format_Mono), target, "bmp");
        break;
    case ImageFileKind::Png48:
        // RGBX64 carries 16 bits per channel, so the PNG is written at 48 bits.
        written = saveWithQt(image.convertToFormat(QImage::Format_RGBX64), target, "png");
        break;
    }
    return written ? target : QString();
}

}  // namespace zelvora::test

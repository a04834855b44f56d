/*
 * Converts any QImage into one of the record's two layouts, chosen by source format: 24-bit
 * BGR888, or Indexed8 with a stated depth. It then makes palette entries opaque, fills in a
 * missing table and copies the source resolution. The helpers build the grey ramp, strip palette
 * alpha, and move grey or alpha-bearing colour rows byte by byte. bitmapStride gives the padded
 * row size for a depth.
 */
#include "platform/imaging/LibraryPixels.h"

#include <QList>

#include <cstring>

namespace imaging {

namespace {

// Entry i is the grey with all three channels at i, so a grey byte used as an index shows the same
// grey.
QList<QRgb> greyRamp()
{
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i) {
        table[i] = qRgb(i, i, i);
    }
    return table;
}

// Rebuilds each entry from its red, green and blue alone, which makes it fully opaque.
QList<QRgb> opaque(QList<QRgb> table)
{
    for (QRgb& colour : table) {
        colour = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
    }
    return table;
}

// Grayscale16 is first reduced to 8 bits by Qt. Each grey byte is then copied as an index into the
// ramp, so the image looks unchanged.
QImage greyToIndexed(const QImage& source)
{
    const QImage grey = source.format() == QImage::Format_Grayscale8
                            ? source
                            : source.convertToFormat(QImage::Format_Grayscale8);
    QImage indexed(grey.size(), QImage::Format_Indexed8);
    indexed.setColorTable(greyRamp());
    for (int y = 0; y < grey.height(); ++y) {
        std::memcpy(indexed.scanLine(y), grey.constScanLine(y), static_cast<std::size_t>(grey.width()));
    }
    return indexed;
}

QImage colourToBgr(const QImage& source)
{
    // Without alpha, Qt's direct conversion keeps the colours as they are.
    if (!source.hasAlphaChannel()) {
        return source.convertToFormat(QImage::Format_BGR888);
    }
    // Converting straight to a format without alpha would blend; the library drops
    // alpha and keeps the colour as stored.
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    QImage bgr(argb.size(), QImage::Format_BGR888);
    for (int y = 0; y < argb.height(); ++y) {
        // ARGB32 rows are read as QRgb words, so qBlue, qGreen and qRed pick the channels whatever
        // the byte order; alpha is not read.
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        std::uint8_t* out = bgr.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            out[3 * x] = static_cast<std::uint8_t>(qBlue(in[x]));
            out[3 * x + 1] = static_cast<std::uint8_t>(qGreen(in[x]));
            out[3 * x + 2] = static_cast<std::uint8_t>(qRed(in[x]));
        }
    }
    return bgr;
}

}  // namespace

LibraryPixels toLibraryPixels(const QImage& source, int paletteBits)
{
    LibraryPixels result;
    if (source.isNull()) {
        return result;
    }
    switch (source.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        result.pixels = source.convertToFormat(QImage::Format_Indexed8);
        result.bitsPerPixel = 1;
        break;
    case QImage::Format_Indexed8:
        result.pixels = source;
        // Example: a 4-bit file that Qt read as Indexed8, with paletteBits 4, keeps depth 4;
        // paletteBits 0 or 16 gives 8.
        result.bitsPerPixel = (paletteBits == 1 || paletteBits == 4 || paletteBits == 8) ? paletteBits : 8;
        break;
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        result.pixels = greyToIndexed(source);
        result.bitsPerPixel = 8;
        break;
    default:
        result.pixels = colourToBgr(source);
        result.bitsPerPixel = 24;
        break;
    }
    if (result.bitsPerPixel != 24) {
        // A palette depth with no colour table gets black and white for 1 bit, otherwise the
        // 256-entry grey ramp.
        if (result.pixels.colorCount() == 0) {
            result.pixels.setColorTable(result.bitsPerPixel == 1 ? QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}
                                                                 : greyRamp());
        } else {
            result.pixels.setColorTable(opaque(result.pixels.colorTable()));
        }
    }
    // Images built row by row here start with Qt's default resolution, so the source's is copied
    // onto every result.
    result.pixels.setDotsPerMeterX(source.dotsPerMeterX());
    result.pixels.setDotsPerMeterY(source.dotsPerMeterY());
    return result;
}

std::uint32_t bitmapStride(int width, int bitsPerPixel)
{
    // Widened to 64 bits so width times depth cannot overflow. Example: width 5 at 24 bits is 120
    // bits, which rounds up to 4 words, or 16 bytes.
    const auto bits = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitsPerPixel);
    return static_cast<std::uint32_t>(((bits + 31) / 32) * 4);
}

}  // namespace imaging

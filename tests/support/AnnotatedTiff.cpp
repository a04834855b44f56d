/*
 * Writes an image's pixels as an uncompressed RGB TIFF with libtiff, 8 bits per sample, all rows
 * in one strip. The annotation tag is first registered as a custom byte field so that libtiff will
 * accept the caller's stream and store it under that tag.
 */
#include "tests/support/AnnotatedTiff.h"

#include "platform/imaging/ImageLibrary.h"

#include <QFile>

#include <tiffio.h>

#include <cstdint>

namespace zelvora::test {

bool WriteAnnotatedTiff(const QString& path, const QImage& pixels, const QByteArray& tag)
{
    // RGB888 rows are exactly width * 3 bytes, which matches 3 samples of 8 bits. A null input
    // gives a null result, so the function fails before any file is created.
    const QImage rgb = pixels.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return false;
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (tiff == nullptr)
        return false;
    // Both counts are TIFF_VARIABLE2 with passcount set, so TIFFSetField takes a 32-bit count
    // before the data pointer, which is why the size is cast to uint32.
    static const TIFFFieldInfo info[] = {
        {static_cast<ttag_t>(imaging::kAnnotationTiffTag), TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_BYTE, FIELD_CUSTOM, 1, 1,
         const_cast<char*>("Annotation")}};
    // The merge must come before TIFFSetField on the custom tag, or libtiff would not know the
    // tag.
    TIFFMergeFieldInfo(tiff, info, 1);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, rgb.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, rgb.height());
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rgb.height());
    if (!tag.isEmpty())
        TIFFSetField(tiff, imaging::kAnnotationTiffTag, static_cast<std::uint32_t>(tag.size()), tag.constData());
    bool ok = true;
    // The loop stops at the first failed scanline, but the file is still closed and false is
    // returned.
    for (int y = 0; y < rgb.height() && ok; ++y) {
        // libtiff takes a writable row; the copy keeps the image's own bytes alone.
        QByteArray row(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype{rgb.width()} * 3);
        ok = TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    TIFFClose(tiff);
    return ok;
}

}  // namespace zelvora::test

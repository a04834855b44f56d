#pragma once
// Writes small images to files of a chosen format and bit depth, for tests that load
// them back. Formats Qt cannot write at that depth (4-bit BMP, GIF, TGA) are written
// byte by byte here.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace zelvora::test {

enum class ImageFileKind {
    // 24-bit colour
    Bmp24,
    Png24,
    Tiff24,
    Ppm24,
    Jpeg24,
    Webp24,
    Tga24,
    // 8-bit palette: the image's own colour table (converted to Indexed8 if needed).
    // A palette of grey entries only is written by PNG as a grey image.
    Png8Palette,
    Bmp8Palette,
    Gif8Palette,
    // 8-bit grey
    Png8Grey,
    Bmp8Grey,
    Gif8Grey,
    // 4-bit palette: at most 16 colours
    Bmp4Palette,
    // 1-bit monochrome
    Pbm1,
    Png1,
    Bmp1,
    // 16 bits per channel colour
    Png48,
};

// The file name ending of a kind, without the dot ("bmp", "tif", ...).
[[nodiscard]] QString suffixOf(ImageFileKind kind);

// Owns a temporary folder that lives as long as the writer; every file goes there.
class ImageWriter {
public:
    ImageWriter();
    ImageWriter(const ImageWriter&) = delete;
    ImageWriter& operator=(const ImageWriter&) = delete;

    // Saves image in the given kind under name (a fresh name when empty; the kind's
    // ending is added) and returns the path, or an empty string when writing failed.
    [[nodiscard]] QString write(const QImage& image, ImageFileKind kind, const QString& name = {});
    // Writes raw bytes under a file name of the caller's choice (for broken files).
    [[nodiscard]] QString writeBytes(const QString& fileName, const QByteArray& bytes);
    // Where a file of that name would go.
    [[nodiscard]] QString path(const QString& fileName) const;

private:
    QTemporaryDir dir_;
    int counter_ = 0;
};

// Byte forms of the formats Qt does not write, exposed for tests of odd files.
[[nodiscard]] QByteArray encodeBmp4(const QImage& indexed);
[[nodiscard]] QByteArray encodeGif(const QImage& indexed);
[[nodiscard]] QByteArray encodeTga24(const QImage& image);

}  // namespace zelvora::test
